// Loads the shared table of engine cases (engine_cases.json), which the
// native tests and the WebAssembly tests both run.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "wasm_text_engine.h"

namespace text_engine::testing {

/// Reads and parses the case table.
nlohmann::json loadEngineCases();

/// Turns a table argument into its string: a plain string, or an object
/// {"repeat": s, "count": n, "suffix": t} for large generated inputs.
std::string caseString(const nlohmann::json& argument);

/// Runs one method on `engine` with table arguments and returns its result
/// ("" for the index methods).
std::string callEngine(WasmTextEngine& engine, const std::string& method, const nlohmann::json& args);

}  // namespace text_engine::testing
