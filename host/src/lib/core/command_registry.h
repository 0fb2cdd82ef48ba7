#pragma once
// Named handlers that take a JSON arguments object and answer with a JSON
// value or an error text. Host commands and the page's platform operations
// are both kept in registries.

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace inkwarden {

// JSON as the bridge speaks it. Objects keep their members in insertion
// order, so result records reach the page in the order they are built.
using Json = nlohmann::ordered_json;

// The answer of a handler: a value, or an error text for the caller.
struct Outcome {
  bool ok = true;
  Json value;  // the result when `ok`
  std::string error;     // the error text when not `ok`

  static Outcome success(Json value = nullptr) { return Outcome{true, std::move(value), {}}; }
  static Outcome failure(std::string error) { return Outcome{false, nullptr, std::move(error)}; }
};

// A handler. It may throw `ArgumentError` (or anything else); the registry
// turns every exception into a failed outcome.
using Handler = std::function<Outcome(const Json& args)>;

// Thrown by `Args` when an argument is missing or of the wrong type.
struct ArgumentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Typed access to an arguments object, producing errors that name the
// argument and the command.
class Args {
 public:
  Args(std::string_view command, const Json& args) : command_(command), args_(args) {}

  std::string string(std::string_view key) const;
  bool boolean(std::string_view key) const;
  // Absent and null both read as nothing.
  std::optional<std::string> optionalString(std::string_view key) const;
  std::optional<bool> optionalBoolean(std::string_view key) const;
  std::optional<double> optionalNumber(std::string_view key) const;
  // Any JSON value, null when absent.
  const Json& raw(std::string_view key) const;

 private:
  [[noreturn]] void fail(std::string_view key, std::string_view problem) const;
  const Json* lookup(std::string_view key) const;

  std::string_view command_;
  const Json& args_;
};

// A set of named handlers.
class Registry {
 public:
  // Adds or replaces the handler for `name`.
  void add(std::string name, Handler handler);

  bool contains(std::string_view name) const;
  std::vector<std::string> names() const;

  // Runs the handler for `name` with `args` (null means no arguments).
  // Unknown names, arguments that are not an object and every exception
  // become failed outcomes; nothing escapes.
  Outcome call(std::string_view name, const Json& args) const noexcept;

 private:
  std::map<std::string, Handler, std::less<>> handlers_;
};

// The JSON name of a value's type, for error texts ("a string", "null").
std::string describeJsonType(const Json& value);

}  // namespace inkwarden
