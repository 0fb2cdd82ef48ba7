/*
 * Checks each page message in a fixed order: origin, then a well-formed JSON object, then the
 * token. dispatch then sends "invoke" to the command registry and any other op, if it is granted
 * and registered, to the operation registry. Every path ends in replyJson, so the page always gets
 * an ok/value or ok/error object.
 */
#include "bridge_router.h"

#include <algorithm>

#include "navigation_policy.h"
#include "platform_operations.h"

namespace inkwarden {

std::string replyJson(const Outcome& outcome) {
  Json reply = Json::object();
  reply["ok"] = outcome.ok;
  if (outcome.ok) reply["value"] = outcome.value;
  else reply["error"] = outcome.error;
  // Paths from the file system may hold bytes that are not UTF-8; they are
  // shown with replacement characters rather than failing the reply.
  return reply.dump(-1, ' ', false, Json::error_handler_t::replace);
}

BridgeRouter::BridgeRouter(const Registry& commands, const Registry& operations, std::string token)
    : commands_(commands), operations_(operations), token_(std::move(token)) {}

bool BridgeRouter::granted(std::string_view op) const {
  // An op passes if the standard table grants it or it was added with grantExtra; a name added
  // twice changes nothing.
  return isOperationGranted(op) || std::find(extraGrants_.begin(), extraGrants_.end(), op) != extraGrants_.end();
}

Outcome BridgeRouter::dispatch(const Json& message) const {
  const auto op = message.value("op", "");
  const auto args = message.contains("args") ? message["args"] : Json(nullptr);
  // Host commands are not checked against the grant table; only platform operations are.
  if (op == "invoke") {
    const auto cmd = message.find("cmd");
    if (cmd == message.end() || !cmd->is_string()) return Outcome::failure("invoke needs a command name");
    return commands_.call(cmd->get<std::string>(), args);
  }
  if (!granted(op)) return Outcome::failure("`" + op + "` is not allowed in window `main`");
  if (!operations_.contains(op)) return Outcome::failure("`" + op + "` is not available");
  return operations_.call(op, args);
}

std::string BridgeRouter::handle(std::string_view message, std::string_view pageUri) const noexcept {
  try {
    if (!isAppOriginUri(pageUri)) return replyJson(Outcome::failure("untrusted caller: not the app's page"));
    // Parsing without exceptions yields a discarded value on bad JSON, which is not an object and
    // so fails the next check.
    const auto parsed = Json::parse(message.begin(), message.end(), nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_object()) return replyJson(Outcome::failure("malformed message"));
    const auto token = parsed.find("token");
    if (token == parsed.end() || !token->is_string() || token->get<std::string>() != token_) {
      return replyJson(Outcome::failure("untrusted caller: missing or wrong token"));
    }
    return replyJson(dispatch(parsed));
  } catch (...) {
    // A fixed literal, because building the reply with replyJson could itself be what threw.
    return R"({"ok":false,"error":"internal error"})";
  }
}

}  // namespace inkwarden
