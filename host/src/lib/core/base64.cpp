/*
 * Converts between bytes and padded standard Base64 using one alphabet string and a reverse table
 * built from it at compile time; the decoder validates the whole input before producing any
 * output.
 */
#include "base64.h"

#include <array>
#include <cstdint>

namespace inkwarden {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Every byte outside the alphabet, '=' included, maps to -1, so one lookup both validates and
// decodes a symbol.
constexpr std::array<signed char, 256> makeDecodeTable() {
  std::array<signed char, 256> table{};
  for (auto& v : table) v = -1;
  for (size_t i = 0; i < kAlphabet.size(); ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
  return table;
}
constexpr auto kDecode = makeDecodeTable();

}  // namespace

Base64Decoded decodeBase64(std::string_view text) {
  Base64Decoded result;
  // Padding may only close the last quantum: "xx==" or "xxx=".
  size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  const size_t dataLength = text.size() - padding;
  for (size_t i = 0; i < dataLength; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Symbols are checked before the length, so "ab$" reports the symbol at offset 2 rather than
    // the length, and an '=' inside the data, as in "a=bc", reports invalid padding.
    if (kDecode[c] < 0) {
      result.error = c == '=' ? "Invalid padding."
                              : "Invalid symbol " + std::to_string(c) + ", offset " + std::to_string(i) + ".";
      return result;
    }
  }
  if (text.size() % 4 != 0) {
    result.error = "Invalid input length.";
    return result;
  }
  std::string out;
  out.reserve(dataLength / 4 * 3 + 3);
  std::uint32_t buffer = 0;
  int bits = 0;
  // Each symbol adds 6 bits and a byte is emitted whenever 8 are available: for "TWE=" three
  // symbols give 18 bits, so two bytes come out and the last 2 bits are dropped. Bits pushed out
  // of the 32-bit buffer do no harm, since only the lowest bits are read.
  for (size_t i = 0; i < dataLength; ++i) {
    buffer = (buffer << 6) | static_cast<std::uint32_t>(kDecode[static_cast<unsigned char>(text[i])]);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
    }
  }
  result.bytes = std::move(out);
  return result;
}

std::string encodeBase64(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const std::uint32_t n = (static_cast<unsigned char>(bytes[i]) << 16) |
                            (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) out.push_back(kAlphabet[(n >> shift) & 0x3F]);
  }
  // A one-byte tail becomes two symbols plus "==", a two-byte tail three symbols plus "="; for
  // example 4 input bytes give one full group, then "xx==", 8 symbols in all.
  if (i < bytes.size()) {
    std::uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out.push_back(kAlphabet[(n >> 18) & 0x3F]);
    out.push_back(kAlphabet[(n >> 12) & 0x3F]);
    out.push_back(i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 0x3F] : '=');
    out.push_back('=');
  }
  return out;
}

}  // namespace inkwarden
