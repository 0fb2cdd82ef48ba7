// The bilingual catalogue of slash commands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace text_engine {

/// A command group with its rank and labels.
struct CommandGroup {
  std::string_view id;
  int rank;
  std::string_view labelZh;
  std::string_view labelEn;
};

/// One catalogue entry.
struct Command {
  std::string_view id;
  std::string_view group;
  std::string_view titleZh;
  std::string_view titleEn;
  std::string_view descriptionZh;
  std::string_view descriptionEn;
  std::string_view action;
  std::string_view icon;
  std::string_view insertText;
  std::vector<std::string_view> aliases;
  std::vector<std::string_view> keywords;
  bool hidden = false;
  int priority = 0;
};

/// The nine groups in reporting order.
const std::vector<CommandGroup>& commandGroups();

/// The group record for `id`; unknown ids get rank 700 and "常用" / "General".
const CommandGroup& commandGroup(std::string_view id);

/// Every command in catalogue order, built on first use.
const std::vector<Command>& commandCatalogue();

}  // namespace text_engine
