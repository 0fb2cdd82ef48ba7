// Tags from a document's front matter and from #hashtags.
#pragma once

#include <string>
#include <string_view>

namespace text_engine {

/// JSON answer of extractTags: distinct cleaned tags in ascending byte order.
std::string extractTagsJson(std::string_view text);

}  // namespace text_engine
