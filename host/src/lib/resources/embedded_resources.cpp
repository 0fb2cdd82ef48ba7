#include "embedded_resources.h"

#include <cstdio>

// Bounds of the blob that the assembler stub pulls in with `.incbin`.
extern "C" const char inkwarden_ui_blob_start[];
extern "C" const char inkwarden_ui_blob_end[];

namespace inkwarden {

const ResourceTable& embeddedResources() {
  static const ResourceTable table = [] {
    const std::string_view blob(inkwarden_ui_blob_start,
                                static_cast<size_t>(inkwarden_ui_blob_end - inkwarden_ui_blob_start));
    std::string error;
    if (auto parsed = ResourceTable::parse(blob, &error)) return *parsed;
    std::fprintf(stderr, "inkwarden: embedded resources unreadable: %s\n", error.c_str());
    return ResourceTable{};
  }();
  return table;
}

}  // namespace inkwarden
