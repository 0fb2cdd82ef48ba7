// Text statistics and edit-distance similarity.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace text_engine {

/// 32-bit FNV-1a hash of the bytes.
std::uint32_t fnv1a32(std::string_view text);

/// JSON answer of analyze: lines, words (tokens), bytes and the fingerprint.
std::string analyzeJson(std::string_view text);

/// Levenshtein distance between two byte strings (unit costs), computed with
/// Myers' bit-vector algorithm in Hyyrö's block form: O(|a| * |b| / 64).
std::size_t levenshteinDistance(std::string_view a, std::string_view b);

/// JSON answer of similarity: 1 - distance / max length, written "%.6g".
std::string similarityJson(std::string_view a, std::string_view b);

}  // namespace text_engine
