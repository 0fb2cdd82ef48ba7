// Ranked search of the command catalogue for the slash-command panel.
#pragma once

#include <string>
#include <string_view>

namespace text_engine {

/// "en" for "en", "eng" or "english" (after normalising), else "zh".
std::string_view normalizeLanguage(std::string_view language);

/// JSON answer of slashPalette. A limit of 0 or below means 24.
std::string slashPaletteJson(std::string_view query, std::string_view language, int limit, bool includeHidden);

/// JSON settings descriptor of the panel.
std::string slashPaletteSettingsJson(std::string_view language);

}  // namespace text_engine
