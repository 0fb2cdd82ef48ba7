/*
 * Exposes two files linked into the executable as string views, each bounded by a start and an end
 * symbol whose address difference is its length in bytes.
 */
#include "shell_assets.h"

extern "C" const char inkwarden_velvik_bridge_start[];
extern "C" const char inkwarden_velvik_bridge_end[];
extern "C" const char inkwarden_self_test_page_start[];
extern "C" const char inkwarden_self_test_page_end[];

namespace inkwarden {

std::string_view velvikBridgeScript() {
  return {inkwarden_velvik_bridge_start, static_cast<size_t>(inkwarden_velvik_bridge_end - inkwarden_velvik_bridge_start)};
}

std::string_view selfTestPage() {
  return {inkwarden_self_test_page_start,
          static_cast<size_t>(inkwarden_self_test_page_end - inkwarden_self_test_page_start)};
}

}  // namespace inkwarden
