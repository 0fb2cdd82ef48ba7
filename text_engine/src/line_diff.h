// Line diff: the edit script between two texts, whole lines as the unit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace text_engine {

/// One step of a line diff; `text` points into the old (equal, remove) or new
/// (add) text.
struct DiffOp {
  enum class Kind { Equal, Add, Delete };
  Kind kind;
  std::string_view text;
};

/// The operations that turn the lines of `oldText` into those of `newText`.
///
/// The alignment is a longest common subsequence of lines, with a fixed
/// tie-break: walking back from the ends, a matching pair of lines is always
/// kept, and otherwise an addition is preferred whenever it does not shorten
/// the subsequence. Inside a changed block all deletions therefore precede all
/// additions.
std::vector<DiffOp> diffLines(std::string_view oldText, std::string_view newText);

/// JSON answer of diff: summary counts then the operations.
std::string diffJson(std::string_view oldText, std::string_view newText);

}  // namespace text_engine
