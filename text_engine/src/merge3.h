// Positional three-way merge of base, local and remote texts.
#pragma once

#include <string>
#include <string_view>

namespace text_engine {

/// JSON answer of merge3. Line k of the result is decided from line k of the
/// three inputs alone. On a clash the strategy "local" or "remote" (exact
/// bytes) picks a side; any other strategy writes a conflict block and record.
std::string merge3Json(std::string_view base, std::string_view local, std::string_view remote,
                       std::string_view strategy);

}  // namespace text_engine
