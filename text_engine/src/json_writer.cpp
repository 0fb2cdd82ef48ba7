/*
 * Writes compact JSON by appending to one string. appendEscaped copies runs of plain bytes in bulk
 * and escapes only quotes, backslashes and bytes below 0x20. Each value-writing call first runs
 * beforeValue, which uses a stack of one comma flag per open container and skips the comma for a
 * value that directly follows a key. Every begin call must be matched by an end call in nesting
 * order.
 */
#include "json_writer.h"

#include <charconv>

namespace text_engine {

void appendEscaped(std::string& out, std::string_view value) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const auto byte = static_cast<unsigned char>(value[i]);
    // Plain bytes are not copied one by one; runStart marks the first byte not yet written.
    if (byte >= 0x20 && byte != '"' && byte != '\\') continue;
    out.append(value.data() + runStart, i - runStart);
    runStart = i + 1;
    switch (byte) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case 0x08: out += "\\b"; break;
      case 0x0C: out += "\\f"; break;
      case 0x0A: out += "\\n"; break;
      case 0x0D: out += "\\r"; break;
      case 0x09: out += "\\t"; break;
      default:
        out += "\\u00";
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0F];
    }
  }
  out.append(value.data() + runStart, value.size() - runStart);
}

void JsonWriter::beforeValue() {
  // The key already took the comma, so its value gets none.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  // An empty stack means a top-level value, which never needs a comma.
  if (!needsComma_.empty()) {
    if (needsComma_.back()) out_ += ',';
    // The first item of a container writes no comma but sets the flag, so every later item is
    // preceded by one.
    needsComma_.back() = true;
  }
}

JsonWriter& JsonWriter::beginObject() {
  beforeValue();
  out_ += '{';
  needsComma_.push_back(false);
  return *this;
}

// Writes no comma, because a closing bracket never needs one, and pops the flag pushed by the
// matching beginObject.
JsonWriter& JsonWriter::endObject() {
  out_ += '}';
  needsComma_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::beginArray() {
  beforeValue();
  out_ += '[';
  needsComma_.push_back(false);
  return *this;
}

JsonWriter& JsonWriter::endArray() {
  out_ += ']';
  needsComma_.pop_back();
  return *this;
}

// The name goes through beforeValue like a value, but it is written without escaping.
JsonWriter& JsonWriter::key(std::string_view name) {
  beforeValue();
  out_ += '"';
  out_ += name;
  out_ += "\":";
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::string(std::string_view value) {
  beforeValue();
  out_ += '"';
  appendEscaped(out_, value);
  out_ += '"';
  return *this;
}

JsonWriter& JsonWriter::unsignedNumber(std::uint64_t value) {
  beforeValue();
  char buffer[24];
  // 24 bytes hold any 64-bit number: at most 20 digits, or a sign and 19 digits.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out_.append(buffer, result.ptr);
  return *this;
}

JsonWriter& JsonWriter::signedNumber(std::int64_t value) {
  beforeValue();
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out_.append(buffer, result.ptr);
  return *this;
}

JsonWriter& JsonWriter::boolean(bool value) {
  beforeValue();
  out_ += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::raw(std::string_view json) {
  beforeValue();
  out_ += json;
  return *this;
}

}  // namespace text_engine
