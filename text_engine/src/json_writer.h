// Compact JSON output with the engine's one string escaper.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace text_engine {

/// Appends `value` to `out` escaped as the body of a JSON string (no quotes).
/// Quote and backslash are escaped, the control bytes 0x08 0x0C 0x0A 0x0D 0x09
/// become \b \f \n \r \t, every other byte below 0x20 becomes \u00xx (lower-case
/// hex), and all other bytes, multi-byte UTF-8 sequences included, are copied.
void appendEscaped(std::string& out, std::string_view value);

/// Builds one compact JSON document (no whitespace) in the order of the calls.
/// Commas are inserted automatically; keys are fixed ASCII names and are
/// written as given.
class JsonWriter {
 public:
  explicit JsonWriter(std::size_t reserve = 64) { out_.reserve(reserve); }

  JsonWriter& beginObject();
  JsonWriter& endObject();
  JsonWriter& beginArray();
  JsonWriter& endArray();
  JsonWriter& key(std::string_view name);
  JsonWriter& string(std::string_view value);
  JsonWriter& unsignedNumber(std::uint64_t value);
  JsonWriter& signedNumber(std::int64_t value);
  JsonWriter& boolean(bool value);
  /// Writes `json` verbatim as one value (it must already be valid JSON).
  JsonWriter& raw(std::string_view json);

  /// Moves the finished document out; the writer is empty afterwards.
  std::string take() { return std::move(out_); }

 private:
  void beforeValue();

  std::string out_;
  std::vector<bool> needsComma_;
  bool afterKey_ = false;
};

}  // namespace text_engine
