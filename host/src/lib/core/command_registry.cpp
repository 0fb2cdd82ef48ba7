/*
 * Keeps named JSON handlers and the typed argument reader they use. A handler wraps its arguments
 * in Args, whose getters throw ArgumentError naming the key and command when a value is missing or
 * mistyped. Registry::call turns that error, or any other exception, into a failed Outcome, so
 * callers only ever see outcomes.
 */
#include "command_registry.h"

namespace inkwarden {

std::string describeJsonType(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    case Json::value_t::binary: return "binary data";
    case Json::value_t::discarded: return "nothing";
    // The remaining types are the integer, unsigned and floating-point kinds, all reported as a
    // number.
    default: return "a number";
  }
}

void Args::fail(std::string_view key, std::string_view problem) const {
  throw ArgumentError("invalid args `" + std::string(key) + "` for command `" + std::string(command_) +
                      "`: " + std::string(problem));
}

const Json* Args::lookup(std::string_view key) const {
  // Arguments that are not an object read as if every key were absent.
  if (!args_.is_object()) return nullptr;
  const auto it = args_.find(key);
  return it == args_.end() ? nullptr : &*it;
}

std::string Args::string(std::string_view key) const {
  const auto* value = lookup(key);
  if (!value) fail(key, "missing required key `" + std::string(key) + "`");
  if (!value->is_string()) fail(key, "expected a string, found " + describeJsonType(*value));
  return value->get<std::string>();
}

bool Args::boolean(std::string_view key) const {
  const auto* value = lookup(key);
  if (!value) fail(key, "missing required key `" + std::string(key) + "`");
  if (!value->is_boolean()) fail(key, "expected a boolean, found " + describeJsonType(*value));
  return value->get<bool>();
}

std::optional<std::string> Args::optionalString(std::string_view key) const {
  const auto* value = lookup(key);
  // Null counts as absent, so {"x": null} and {} both give nullopt, while {"x": 3} throws
  // "expected a string or null, found a number".
  if (!value || value->is_null()) return std::nullopt;
  if (!value->is_string()) fail(key, "expected a string or null, found " + describeJsonType(*value));
  return value->get<std::string>();
}

std::optional<bool> Args::optionalBoolean(std::string_view key) const {
  const auto* value = lookup(key);
  if (!value || value->is_null()) return std::nullopt;
  if (!value->is_boolean()) fail(key, "expected a boolean or null, found " + describeJsonType(*value));
  return value->get<bool>();
}

std::optional<double> Args::optionalNumber(std::string_view key) const {
  const auto* value = lookup(key);
  if (!value || value->is_null()) return std::nullopt;
  if (!value->is_number()) fail(key, "expected a number or null, found " + describeJsonType(*value));
  // Integer values are converted as well, so {"n": 2} yields 2.0.
  return value->get<double>();
}

const Json& Args::raw(std::string_view key) const {
  // A shared null value, so absent keys can be returned by reference without allocating.
  static const Json kNull;
  const auto* value = lookup(key);
  return value ? *value : kNull;
}

void Registry::add(std::string name, Handler handler) { handlers_[std::move(name)] = std::move(handler); }

bool Registry::contains(std::string_view name) const { return handlers_.find(name) != handlers_.end(); }

// std::map keeps the names sorted, so the list comes out in ascending string order.
std::vector<std::string> Registry::names() const {
  std::vector<std::string> out;
  for (const auto& [name, handler] : handlers_) out.push_back(name);
  return out;
}

Outcome Registry::call(std::string_view name, const Json& args) const noexcept {
  try {
    const auto it = handlers_.find(name);
    if (it == handlers_.end()) return Outcome::failure("unknown command `" + std::string(name) + "`");
    // A non-object argument is refused before the handler runs, so handlers only ever see an
    // object; null becomes an empty object.
    if (!args.is_null() && !args.is_object()) {
      return Outcome::failure("invalid args for command `" + std::string(name) + "`: expected an object, found " +
                              describeJsonType(args));
    }
    return it->second(args.is_null() ? Json::object() : args);
  } catch (const std::exception& e) {
    return Outcome::failure(e.what());
  } catch (...) {
    return Outcome::failure("command `" + std::string(name) + "` failed");
  }
}

}  // namespace inkwarden
