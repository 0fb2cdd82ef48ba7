// Commands for links, the desktop setting and the path handed over at
// start-up.

#include <chrono>

#include "desktop_settings.h"
#include "host_commands.h"
#include "url_rules.h"
#include "utf8.h"

namespace inkwarden {

std::int64_t systemNowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void registerDesktopCommands(Registry& registry, const HostContext& context) {
  registry.add("open_external_url", [&context](const Json& raw) {
    Args args("open_external_url", raw);
    const auto url = std::string(trimUnicodeWhitespace(args.string("url")));
    if (url.empty()) return Outcome::failure("url is required");
    // Only web and contact addresses leave the app: a "file:" or custom
    // scheme address handed to the desktop could start arbitrary programs.
    if (!isExternallyOpenable(url)) {
      return Outcome::failure("refusing to open `" + url + "`: only http, https, mailto and tel addresses are opened");
    }
    if (auto error = context.services->openUri(url); !error.empty()) return Outcome::failure(error);
    return Outcome::success();
  });

  registry.add("get_md_association_enabled",
               [&context](const Json&) { return Outcome::success(readMdAssociation(context.dirs)); });

  registry.add("set_md_association_enabled", [&context](const Json& raw) {
    Args args("set_md_association_enabled", raw);
    return Outcome::success(writeMdAssociation(context.dirs, args.boolean("enabled")));
  });

  registry.add("consume_pending_open_file_path", [&context](const Json&) {
    auto path = context.pending ? context.pending->take() : std::nullopt;
    return Outcome::success(path ? Json(*path) : Json(nullptr));
  });

  registry.add("set_android_system_ui", [](const Json& raw) {
    Args args("set_android_system_ui", raw);
    args.boolean("darkMode");
    args.optionalString("statusBarColor");
    return Outcome::success();  // only the mobile edition has a status bar to colour
  });
}

}  // namespace inkwarden
