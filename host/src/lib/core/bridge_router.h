#pragma once
// Routes the page's messages to the host commands and platform operations.
//
// A message is a JSON text {"token", "op", ...}:
//   {"op": "invoke", "cmd": "read_local_file", "args": {...}}  a host command
//   {"op": "fs.read_text_file", "args": {...}}                 a platform operation
// and every message is answered with {"ok": true, "value": ...} or
// {"ok": false, "error": "..."}. Nothing throws out of the router.

#include <string>
#include <string_view>

#include "command_registry.h"

namespace inkwarden {

// Decides whether a message may reach the commands and answers it.
class BridgeRouter {
 public:
  // `token` is the per-run secret given only to the script interface of the
  // app's top frame; messages without it are refused.
  BridgeRouter(const Registry& commands, const Registry& operations, std::string token);

  // Grants an operation outside the standard table (used by the shell for
  // its self-test report).
  void grantExtra(std::string name) { extraGrants_.push_back(std::move(name)); }

  // The token the page's script interface must send.
  const std::string& token() const { return token_; }

  // Answers `message`, which came from the page at `pageUri`. Only the app's
  // own origin, with the right token, reaches the commands.
  std::string handle(std::string_view message, std::string_view pageUri) const noexcept;

 private:
  Outcome dispatch(const Json& message) const;
  bool granted(std::string_view op) const;

  const Registry& commands_;
  const Registry& operations_;
  std::string token_;
  std::vector<std::string> extraGrants_;
};

// Serialises an outcome as the reply the page's script interface expects.
std::string replyJson(const Outcome& outcome);

}  // namespace inkwarden
