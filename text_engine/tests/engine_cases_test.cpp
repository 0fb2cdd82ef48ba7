// Runs the shared case table against the native engine.
#include <gtest/gtest.h>

#include "engine_cases.h"

namespace text_engine {
namespace {

using nlohmann::json;

class EngineCase : public ::testing::TestWithParam<json> {};

TEST_P(EngineCase, MatchesTable) {
  const json& c = GetParam();
  WasmTextEngine engine;
  // Each setup step is an array whose first element names the method and whose rest are its
  // arguments; results are discarded, so steps only build state such as indexed documents.
  for (const auto& step : c.value("setup", json::array())) {
    testing::callEngine(engine, step.at(0).get<std::string>(), json(step.begin() + 1, step.end()));
  }
  const std::string result = testing::callEngine(engine, c.at("method").get<std::string>(), c.at("args"));
  if (c.contains("expect")) {
    EXPECT_EQ(result, c.at("expect").get<std::string>());
  }
  if (c.contains("expectFields")) {
    const json parsed = json::parse(result);
    // Each key is a JSON pointer into the parsed result; a null value demands that the field be
    // absent, and the ASSERT stops the case before at() could throw on a missing field.
    for (const auto& [pointer, expected] : c.at("expectFields").items()) {
      const json::json_pointer path(pointer);
      if (expected.is_null()) {
        EXPECT_FALSE(parsed.contains(path)) << pointer;
      } else {
        ASSERT_TRUE(parsed.contains(path)) << pointer;
        EXPECT_EQ(parsed.at(path), expected) << pointer;
      }
    }
  }
}

std::vector<json> allCases() {
  const json table = testing::loadEngineCases();
  return std::vector<json>(table.at("cases").begin(), table.at("cases").end());
}

std::string caseName(const ::testing::TestParamInfo<json>& info) {
  // The index prefix keeps names unique when two case names become the same string once each
  // non-alphanumeric byte turns into an underscore.
  std::string name = std::to_string(info.index) + "_";
  for (char ch : info.param.at("name").get<std::string>()) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Table, EngineCase, ::testing::ValuesIn(allCases()), caseName);

}  // namespace
}  // namespace text_engine
