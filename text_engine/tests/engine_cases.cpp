/*
 * Test helpers that load a JSON file of engine cases and replay one case against a WasmTextEngine.
 * A case names a method and gives an argument array. callEngine reads strings, 32-bit integers and
 * booleans from that array by position. Methods that return void yield an empty string, so every
 * call has a result to compare. Calls on the same engine share its document index, so indexing
 * cases affect later searches.
 */
#include "engine_cases.h"

#include <fstream>
#include <stdexcept>

namespace text_engine::testing {

nlohmann::json loadEngineCases() {
  // ENGINE_CASES_PATH must expand to a string literal, because it is joined to the message by
  // literal concatenation. parse throws on malformed JSON.
  std::ifstream in(ENGINE_CASES_PATH);
  if (!in) throw std::runtime_error("cannot open " ENGINE_CASES_PATH);
  return nlohmann::json::parse(in);
}

// A non-string argument builds a long text: {"repeat":"ab","count":3,"suffix":"!"} gives
// "ababab!". The suffix is optional, and a count of 0 or below leaves only the suffix.
std::string caseString(const nlohmann::json& argument) {
  if (argument.is_string()) return argument.get<std::string>();
  std::string text;
  const auto unit = argument.at("repeat").get<std::string>();
  for (int i = 0; i < argument.at("count").get<int>(); ++i) text += unit;
  text += argument.value("suffix", "");
  return text;
}

std::string callEngine(WasmTextEngine& engine, const std::string& method, const nlohmann::json& a) {
  // at() throws when an index is past the end of the array, and get throws on a value of the wrong
  // type.
  auto s = [&](std::size_t i) { return caseString(a.at(i)); };
  auto n = [&](std::size_t i) { return a.at(i).get<std::int32_t>(); };
  auto b = [&](std::size_t i) { return a.at(i).get<bool>(); };
  if (method == "diff") return engine.diff(s(0), s(1));
  if (method == "merge3") return engine.merge3(s(0), s(1), s(2), s(3));
  // The comma operator runs the void call and then returns an empty string.
  if (method == "indexDocument") return engine.indexDocument(s(0), s(1)), std::string();
  if (method == "removeDocument") return engine.removeDocument(s(0)), std::string();
  if (method == "clearIndex") return engine.clearIndex(), std::string();
  if (method == "search") return engine.search(s(0), n(1), b(2), b(3));
  if (method == "analyze") return engine.analyze(s(0));
  if (method == "similarity") return engine.similarity(s(0), s(1));
  if (method == "extractTags") return engine.extractTags(s(0));
  if (method == "findInText") return engine.findInText(s(0), s(1), b(2));
  if (method == "normalizePath") return engine.normalizePath(s(0));
  if (method == "parentPath") return engine.parentPath(s(0));
  if (method == "basenamePath") return engine.basenamePath(s(0));
  if (method == "pathBasename") return engine.pathBasename(s(0));
  if (method == "compareVersions") return engine.compareVersions(s(0), s(1));
  if (method == "isHiddenCrossSearchFile") return engine.isHiddenCrossSearchFile(s(0));
  if (method == "collectFolderPaths") return engine.collectFolderPaths(s(0));
  if (method == "replaceAllText") return engine.replaceAllText(s(0), s(1), s(2), b(3));
  if (method == "slashPalette") return engine.slashPalette(s(0), s(1), n(2), b(3));
  if (method == "slashPaletteSettings") return engine.slashPaletteSettings(s(0));
  // Method names are matched exactly, and any name that is not listed throws.
  throw std::invalid_argument("unknown method " + method);
}

}  // namespace text_engine::testing
