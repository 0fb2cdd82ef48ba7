#pragma once
// The interface's files linked into this executable at build time.

#include "resource_table.h"

namespace inkwarden {

// The table built from the interface's build output (or the placeholder
// start page while there is none). Parsed on first use; never modified.
const ResourceTable& embeddedResources();

}  // namespace inkwarden
