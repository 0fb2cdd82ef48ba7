#pragma once
// Serves the embedded interface under the app's own scheme.

#include <webkit2/webkit2.h>

#include <string>

#include "resources/resource_table.h"

namespace inkwarden {

// What the scheme handler serves: the embedded table, plus one extra page
// under `extraPagePrefix` when set (the self-test page).
struct SchemeSource {
  const ResourceTable* table = nullptr;
  std::string extraPagePrefix;  // e.g. "/__self_test__/"; empty: none
  std::string extraPage;        // its HTML
};

// Registers the "inkwarden" scheme on `context` as a secure, CORS-enabled
// origin answered from `source`, which must outlive the context.
void registerAppScheme(WebKitWebContext* context, const SchemeSource& source);

}  // namespace inkwarden
