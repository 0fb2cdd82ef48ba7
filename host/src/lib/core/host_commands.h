#pragma once
// The eleven commands the interface calls through `__VELVIK__.invoke`.

#include "command_registry.h"
#include "host_context.h"

namespace inkwarden {

// Registers the local-file commands: "save_local_file",
// "get_local_file_path", "read_local_file", "write_local_file",
// "save_file_with_dialog" and "open_local_file_dialog".
void registerFileCommands(Registry& registry, const HostContext& context);

// Registers "open_external_url", "get_md_association_enabled",
// "set_md_association_enabled", "consume_pending_open_file_path" and
// "set_android_system_ui".
void registerDesktopCommands(Registry& registry, const HostContext& context);

// All eleven commands.
Registry makeHostCommands(const HostContext& context);

}  // namespace inkwarden
