/*
 * Ranks command catalogue entries for a slash-palette query. preparedCatalogue normalises every
 * searchable field once. slashPaletteJson scores each visible entry: its base value, plus a weight
 * for each field, alias or keyword that matches the whole query, plus a fixed bonus for each query
 * token found anywhere. An entry is kept only when every token is found. The kept entries are
 * sorted, cut to the limit and written with the groups, settings and total.
 */
#include "palette_search.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "command_catalogue.h"
#include "json_writer.h"
#include "text_rules.h"

namespace text_engine {
namespace {

// Used when the caller passes a limit of 0 or below.
constexpr int kDefaultPaletteLimit = 24;
constexpr std::int64_t kTokenFoundWeight = 35;

/// A searchable text in its normalised and compacted forms.
struct SearchField {
  std::string normalized;
  std::string compact;
};

// The compact form is derived from the normalised text, never from the raw input.
SearchField prepare(std::string_view text) {
  SearchField field{normalizeText(text), {}};
  field.compact = compactNormalized(field.normalized);
  return field;
}

/// Weights of one field kind for an exact, prefix and contains match.
struct FieldWeights {
  const char* name;
  std::int64_t exact;
  std::int64_t prefix;
  std::int64_t contains;
};

// Each kind earns more for exact than prefix than contains; titles weigh most and descriptions
// least.
constexpr FieldWeights kTitleZh{"titleZh", 400, 260, 160};
constexpr FieldWeights kTitleEn{"titleEn", 380, 250, 150};
constexpr FieldWeights kAction{"action", 240, 180, 120};
constexpr FieldWeights kGroup{"group", 160, 120, 90};
constexpr FieldWeights kDescriptionZh{"descriptionZh", 100, 70, 40};
constexpr FieldWeights kDescriptionEn{"descriptionEn", 100, 70, 40};
constexpr FieldWeights kAlias{"alias", 320, 220, 140};
constexpr FieldWeights kKeyword{"keyword", 180, 120, 80};

/// A catalogue entry with every searchable field prepared once. The results
/// are the same as normalising on every call; only the work is saved.
struct PreparedCommand {
  const Command* command;
  std::int64_t base;
  int groupRank;
  // In token-search order: titleZh, titleEn, descriptionZh, descriptionEn, action, group.
  std::array<SearchField, 6> fields;
  std::vector<SearchField> aliases;
  std::vector<SearchField> keywords;
};

const std::vector<PreparedCommand>& preparedCatalogue() {
  // A function-local static, so it is built once on the first call.
  static const std::vector<PreparedCommand> prepared = [] {
    std::vector<PreparedCommand> out;
    for (const auto& command : commandCatalogue()) {
      PreparedCommand entry;
      entry.command = &command;
      entry.groupRank = commandGroup(command.group).rank;
      // Example: priority 5 and group rank 3 give a base of 53, so priority dominates and group
      // rank breaks ties within a priority step.
      entry.base = static_cast<std::int64_t>(command.priority) * 10 + entry.groupRank;
      // The order must match the indices of kFieldWeights in slashPaletteJson.
      entry.fields = {prepare(command.titleZh),       prepare(command.titleEn), prepare(command.descriptionZh),
                      prepare(command.descriptionEn), prepare(command.action),  prepare(command.group)};
      for (auto alias : command.aliases) entry.aliases.push_back(prepare(alias));
      for (auto keyword : command.keywords) entry.keywords.push_back(prepare(keyword));
      out.push_back(std::move(entry));
    }
    return out;
  }();
  return prepared;
}

// substr clamps, so a prefix longer than the text compares a shorter string and fails.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

/// The weight a field earns against the query: exact, prefix or contains.
std::int64_t fieldWeight(const SearchField& field, const SearchField& query, const FieldWeights& weights) {
  // An empty field earns nothing.
  if (field.normalized.empty()) return 0;
  // An empty compact query would be a prefix of, and contained in, every field, so the compact
  // form is compared only when it is non-empty.
  const bool compactUsable = !query.compact.empty();
  // Only the first test that holds counts, so a field earns at most one weight.
  if (field.normalized == query.normalized || (compactUsable && field.compact == query.compact)) return weights.exact;
  if (startsWith(field.normalized, query.normalized) || (compactUsable && startsWith(field.compact, query.compact))) {
    return weights.prefix;
  }
  if (contains(field.normalized, query.normalized) || (compactUsable && contains(field.compact, query.compact))) {
    return weights.contains;
  }
  return 0;
}

// Uses the same empty-compact guard as fieldWeight.
bool fieldHasToken(const SearchField& field, const SearchField& token) {
  return contains(field.normalized, token.normalized) ||
         (!token.compact.empty() && contains(field.compact, token.compact));
}

/// Splits the normalised query into words: runs of ASCII word bytes and runs
/// of bytes >= 0x80 are separate tokens; other bytes separate.
std::vector<SearchField> queryTokens(const std::string& query) {
  // A change of class also ends a token: "ab" directly followed by bytes >= 0x80 gives two tokens.
  std::vector<SearchField> tokens;
  std::string current;
  int currentClass = 0;
  auto endToken = [&] {
    if (!current.empty()) {
      SearchField token = prepare(current);
      // A token that normalises to empty is dropped.
      if (!token.normalized.empty()) tokens.push_back(std::move(token));
    }
    current.clear();
    currentClass = 0;
  };
  for (char c : query) {
    const auto byte = static_cast<unsigned char>(c);
    const int byteClass = isAsciiWordByte(byte) ? 1 : byte >= 0x80 ? 2 : 0;
    if (byteClass == 0) {
      endToken();
      continue;
    }
    if (currentClass != 0 && byteClass != currentClass) endToken();
    current += c;
    currentClass = byteClass;
  }
  endToken();
  // Without tokens the whole query becomes the single token, so the token test still applies.
  if (tokens.empty()) tokens.push_back(prepare(query));
  return tokens;
}

struct Ranked {
  const PreparedCommand* entry;
  std::int64_t score;
  const char* matchedField;
};

void writeSettings(JsonWriter& json, std::string_view language) {
  struct ActivationKey {
    const char* value;
    const char* labelZh;
    const char* labelEn;
  };
  static constexpr ActivationKey kKeys[] = {
      {"Tab", "Tab", "Tab"},       {"Enter", "Enter", "Enter"},        {"Space", "空格", "Space"},
      {"Ctrl+K", "Ctrl+K", "Ctrl+K"}, {"Ctrl+J", "Ctrl+J", "Ctrl+J"}, {"Alt+Space", "Alt+空格", "Alt+Space"},
      {"Custom", "Custom", "Custom"}, {"Off", "Off", "Off"},
  };
  // Only the exact value "en" selects English labels; callers pass the output of
  // normalizeLanguage.
  const bool english = language == "en";
  json.beginObject()
      .key("enabled").boolean(true)
      .key("trigger").string("/")
      .key("defaultActivationKey").string("Tab")
      .key("allowDisable").boolean(true)
      .key("languageAware").boolean(true)
      .key("supportedLanguages").beginArray().string("zh").string("en").endArray()
      .key("availableActivationKeys").beginArray();
  for (const auto& key : kKeys) {
    json.beginObject().key("value").string(key.value).key("label").string(english ? key.labelEn : key.labelZh).endObject();
  }
  json.endArray()
      .key("defaults").beginObject()
      .key("enabled").boolean(true)
      .key("activationKey").string("Tab")
      .key("language").string(language)
      .endObject()
      .endObject();
}

void writeStringList(JsonWriter& json, const std::vector<std::string_view>& items) {
  json.beginArray();
  for (auto item : items) json.string(item);
  json.endArray();
}

}  // namespace

std::string_view normalizeLanguage(std::string_view language) {
  const std::string normalized = normalizeText(language);
  // Any other input, empty included, falls back to "zh".
  return (normalized == "en" || normalized == "eng" || normalized == "english") ? "en" : "zh";
}

std::string slashPaletteSettingsJson(std::string_view language) {
  JsonWriter json(512);
  writeSettings(json, normalizeLanguage(language));
  return json.take();
}

std::string slashPaletteJson(std::string_view query, std::string_view language, int limit, bool includeHidden) {
  if (limit <= 0) limit = kDefaultPaletteLimit;
  const std::string_view lang = normalizeLanguage(language);
  const bool english = lang == "en";
  const SearchField q = prepare(query);
  // An empty query yields no tokens.
  const std::vector<SearchField> tokens = q.normalized.empty() ? std::vector<SearchField>{} : queryTokens(q.normalized);

  std::vector<Ranked> ranked;
  for (const auto& entry : preparedCatalogue()) {
    // Hidden commands are skipped unless includeHidden is set.
    if (entry.command->hidden && !includeHidden) continue;
    if (q.normalized.empty()) {
      // With an empty query, every visible entry is listed by its base with matchedField
      // "default".
      ranked.push_back({&entry, entry.base, "default"});
      continue;
    }
    std::int64_t score = entry.base;
    // Ends up as the name of the last step that scored. The token loop runs last and sets it to
    // the keyword name whenever a token is found.
    const char* matched = "";
    static constexpr const FieldWeights* kFieldWeights[] = {&kTitleZh,       &kTitleEn, &kDescriptionZh,
                                                            &kDescriptionEn, &kAction,  &kGroup};
    // Field tests in the weighting order: titles, action, group, descriptions.
    static constexpr int kWeightOrder[] = {0, 1, 4, 5, 2, 3};
    for (int index : kWeightOrder) {
      const std::int64_t weight = fieldWeight(entry.fields[index], q, *kFieldWeights[index]);
      if (weight > 0) {
        score += weight;
        matched = kFieldWeights[index]->name;
      }
    }
    // Each matching alias adds its own weight, so several aliases can all score.
    for (const auto& alias : entry.aliases) {
      const std::int64_t weight = fieldWeight(alias, q, kAlias);
      if (weight > 0) {
        score += weight;
        matched = kAlias.name;
      }
    }
    for (const auto& keyword : entry.keywords) {
      const std::int64_t weight = fieldWeight(keyword, q, kKeyword);
      if (weight > 0) {
        score += weight;
        matched = kKeyword.name;
      }
    }
    bool everyTokenFound = true;
    for (const auto& token : tokens) {
      const auto inField = [&](const SearchField& field) { return fieldHasToken(field, token); };
      const bool found = std::any_of(entry.fields.begin(), entry.fields.end(), inField) ||
                         std::any_of(entry.aliases.begin(), entry.aliases.end(), inField) ||
                         std::any_of(entry.keywords.begin(), entry.keywords.end(), inField);
      if (found) {
        // Adds 35 per token found.
        score += kTokenFoundWeight;
        matched = kKeyword.name;
      } else {
        everyTokenFound = false;
      }
    }
    // A token not found drops the entry, even if whole-query weights matched.
    if (everyTokenFound) ranked.push_back({&entry, score, matched});
  }

  // Ties go to the higher group rank, then the higher priority, then the lower titleZh in byte
  // order.
  std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    if (a.score != b.score) return a.score > b.score;
    if (a.entry->groupRank != b.entry->groupRank) return a.entry->groupRank > b.entry->groupRank;
    if (a.entry->command->priority != b.entry->command->priority) {
      return a.entry->command->priority > b.entry->command->priority;
    }
    return a.entry->command->titleZh < b.entry->command->titleZh;
  });
  // Only `returned` items are written, but total reports every ranked entry.
  const std::size_t returned = std::min(ranked.size(), static_cast<std::size_t>(limit));

  JsonWriter json(2048 + returned * 640);
  // The query is echoed in its normalised form.
  json.beginObject().key("query").string(q.normalized).key("language").string(lang).key("groups").beginArray();
  for (const auto& group : commandGroups()) {
    json.beginObject().key("id").string(group.id).key("label").string(english ? group.labelEn : group.labelZh).endObject();
  }
  json.endArray().key("settings");
  // writeSettings writes a complete object, so here it is the value of the "settings" key.
  writeSettings(json, lang);
  json.key("items").beginArray();
  for (std::size_t r = 0; r < returned; ++r) {
    const Command& c = *ranked[r].entry->command;
    const CommandGroup& group = commandGroup(c.group);
    json.beginObject()
        .key("id").string(c.id)
        .key("group").string(c.group)
        .key("groupLabel").string(english ? group.labelEn : group.labelZh)
        .key("titleZh").string(c.titleZh)
        .key("titleEn").string(c.titleEn)
        .key("descriptionZh").string(c.descriptionZh)
        .key("descriptionEn").string(c.descriptionEn)
        .key("title").string(english ? c.titleEn : c.titleZh)
        .key("description").string(english ? c.descriptionEn : c.descriptionZh)
        .key("action").string(c.action)
        .key("icon").string(c.icon)
        .key("insertText").string(c.insertText)
        .key("hidden").boolean(c.hidden)
        .key("score").signedNumber(ranked[r].score)
        .key("matchedField").string(ranked[r].matchedField);
    json.key("aliases");
    writeStringList(json, c.aliases);
    json.key("keywords");
    writeStringList(json, c.keywords);
    json.endObject();
  }
  // ranked.size() counts entries before the limit was applied.
  json.endArray().key("total").unsignedNumber(ranked.size()).endObject();
  return json.take();
}

}  // namespace text_engine
