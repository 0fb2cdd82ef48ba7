/*
 * Registers the dialog, event, window, web view, application and path operations with the command
 * registry, and keeps the table of names the main window is granted. Each handler reads its JSON
 * arguments, mostly through Args, calls one of the services in PlatformPorts and wraps the result
 * in an Outcome. Argument errors surface as a thrown ArgumentError. Handlers keep copies of the
 * port pointers, so the services must outlive the registry. The grant table and the registrations
 * are separate lists, and isOperationGranted reads only the table.
 */
#include "platform_operations.h"

#include <array>
#include <cstdlib>
#include <filesystem>

#include "app_identity.h"

namespace fs = std::filesystem;

namespace inkwarden {
namespace {

// The operations granted to the main window, by group. Kept as data so the
// table can be read (and tested) in one place.
constexpr std::string_view kGranted[] = {
    // dialogs: message box, open and save (no confirmation boxes)
    "dialog.message", "dialog.open", "dialog.save",
    // file system
    "fs.read_file", "fs.read_text_file", "fs.read_text_file_lines", "fs.write_file", "fs.write_text_file",
    "fs.read_dir", "fs.create", "fs.copy_file", "fs.rename", "fs.remove", "fs.exists", "fs.stat", "fs.lstat",
    "fs.truncate", "fs.open", "fs.seek", "fs.read", "fs.write", "fs.close", "fs.mkdir",
    // events
    "event.listen", "event.unlisten", "event.emit", "event.emit_to",
    // application facts and path helpers (read-only)
    "app.name", "app.version", "app.identifier",
    "path.join", "path.dirname", "path.basename", "path.extname", "path.normalize", "path.resolve",
    "path.is_absolute", "path.sep", "path.home_dir", "path.app_config_dir", "path.app_data_dir",
    "path.app_cache_dir", "path.temp_dir",
    // window and web view: queries, closing itself, developer tools
    "window.inner_size", "window.outer_size", "window.inner_position", "window.outer_position",
    "window.scale_factor", "window.is_maximized", "window.is_minimized", "window.is_fullscreen",
    "window.is_focused", "window.is_visible", "window.is_decorated", "window.is_resizable",
    "window.is_maximizable", "window.is_minimizable", "window.is_closable", "window.title", "window.theme",
    "window.current_monitor", "window.primary_monitor", "window.available_monitors", "window.close",
    "window.destroy", "window.close_ack", "webview.size", "webview.position", "webview.toggle_devtools",
};

// Both helpers read the same PixelRect, so one rect gives both a position object and a size
// object.
Json sizeJson(const PixelRect& r) { return Json{{"width", r.width}, {"height", r.height}}; }
Json positionJson(const PixelRect& r) { return Json{{"x", r.x}, {"y", r.y}}; }

// Produces {name, position:{x,y}, size:{width,height}, scaleFactor} from the monitor's bounds.
Json monitorJson(const MonitorInfo& m) {
  Json out = Json::object();
  out["name"] = m.name;
  out["position"] = positionJson(m.bounds);
  out["size"] = sizeJson(m.bounds);
  out["scaleFactor"] = m.scaleFactor;
  return out;
}

// A missing or non-array "filters" gives no filters. Non-object entries are skipped, a missing
// name becomes "" and non-string extensions are dropped. So
// [{"name":"Text","extensions":["md",3]}] yields one filter "Text" with extension "md".
std::vector<FileFilter> filtersFrom(const Json& options) {
  std::vector<FileFilter> filters;
  const auto it = options.find("filters");
  if (it == options.end() || !it->is_array()) return filters;
  for (const auto& f : *it) {
    if (!f.is_object()) continue;
    FileFilter filter;
    filter.name = f.value("name", "");
    for (const auto& ext : f.value("extensions", Json::array())) {
      if (ext.is_string()) filter.extensions.push_back(ext.get<std::string>());
    }
    filters.push_back(std::move(filter));
  }
  return filters;
}

// Anything but an object under "options" reads as an empty object, so the helpers below never see
// a non-object.
Json optionsOf(const Json& args) {
  const auto it = args.find("options");
  return it != args.end() && it->is_object() ? *it : Json::object();
}

// A missing key or a value of another type reads as "" instead of failing.
std::string stringOption(const Json& options, const char* key) {
  const auto it = options.find(key);
  return it != options.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Only a real boolean true gives true; a missing key, a string "true" or a number 1 all give
// false.
bool boolOption(const Json& options, const char* key) {
  const auto it = options.find(key);
  return it != options.end() && it->is_boolean() && it->get<bool>();
}

void registerDialogOperations(Registry& registry, const PlatformPorts& ports) {
  registry.add("dialog.message", [ports](const Json& raw) {
    Args args("dialog.message", raw);
    const auto options = optionsOf(raw);
    // The message is required (Args::string), while title and kind default to "".
    ports.services->showMessage(stringOption(options, "title"), args.string("message"), stringOption(options, "kind"));
    return Outcome::success();
  });
  registry.add("dialog.open", [ports](const Json& raw) {
    const auto options = optionsOf(raw);
    OpenDialogOptions open;
    open.title = stringOption(options, "title");
    open.filters = filtersFrom(options);
    open.multiple = boolOption(options, "multiple");
    open.directory = boolOption(options, "directory");
    open.defaultPath = stringOption(options, "defaultPath");
    const auto choice = ports.services->showOpenDialog(open);
    // A dialog error takes priority over cancellation. A cancel or an empty choice succeeds with
    // no value.
    if (!choice.error.empty()) return Outcome::failure(choice.error);
    if (choice.canceled || choice.paths.empty()) return Outcome::success();
    // A single-selection dialog answers with the first path as a string; a multiple selection
    // answers with the array of paths.
    if (!open.multiple) return Outcome::success(choice.paths.front());
    return Outcome::success(Json(choice.paths));
  });
  registry.add("dialog.save", [ports](const Json& raw) {
    const auto options = optionsOf(raw);
    SaveDialogOptions save;
    save.title = stringOption(options, "title");
    save.filters = filtersFrom(options);
    save.defaultPath = stringOption(options, "defaultPath");
    const auto choice = ports.services->showSaveDialog(save);
    if (!choice.error.empty()) return Outcome::failure(choice.error);
    if (choice.canceled || choice.paths.empty()) return Outcome::success();
    return Outcome::success(choice.paths.front());
  });
}

void registerEventOperations(Registry& registry, const PlatformPorts& ports) {
  registry.add("event.listen", [ports](const Json& raw) {
    Args args("event.listen", raw);
    const auto id = args.optionalNumber("id");
    // The id is required here, unlike in event.unlisten. The same number is returned as the
    // result.
    if (!id) throw ArgumentError("invalid args `id` for command `event.listen`: missing required key `id`");
    ports.events->listen(args.string("event"), static_cast<std::int64_t>(*id));
    return Outcome::success(*id);
  });
  registry.add("event.unlisten", [ports](const Json& raw) {
    Args args("event.unlisten", raw);
    // A missing id is passed on as -1.
    ports.events->unlisten(args.string("event"), static_cast<std::int64_t>(args.optionalNumber("id").value_or(-1)));
    return Outcome::success();
  });
  registry.add("event.emit", [ports](const Json& raw) {
    Args args("event.emit", raw);
    // The payload is serialized compactly, and invalid UTF-8 in its strings is replaced instead of
    // throwing. Without an emitter the call still succeeds.
    if (ports.emit) ports.emit(args.string("event"), args.raw("payload").dump(-1, ' ', false, Json::error_handler_t::replace));
    return Outcome::success();
  });
  registry.add("event.emit_to", [ports](const Json& raw) {
    Args args("event.emit_to", raw);
    const auto& target = args.raw("target");
    // The target may be a label string or an object with a "label". Any other form gives "", which
    // matches no window, so the call succeeds without emitting.
    const std::string label = target.is_string() ? target.get<std::string>()
                              : target.is_object() ? target.value("label", "")
                                                   : "";
    // One window exists; events for any other target have no receiver.
    if (label == kMainWindowLabel && ports.emit) {
      ports.emit(args.string("event"), args.raw("payload").dump(-1, ' ', false, Json::error_handler_t::replace));
    }
    return Outcome::success();
  });
}

void registerWindowOperations(Registry& registry, const PlatformPorts& ports) {
  WindowPort* window = ports.window;
  // Registers a read-only operation that takes a fresh snapshot on every call and returns one
  // field of it. The registry reference is used only while registering; the handler itself keeps
  // only window and pick.
  const auto query = [&registry, window](const char* name, std::function<Json(const WindowSnapshot&)> pick) {
    registry.add(name, [window, pick](const Json&) { return Outcome::success(pick(window->snapshot())); });
  };
  query("window.inner_size", [](const WindowSnapshot& s) { return sizeJson(s.inner); });
  query("window.outer_size", [](const WindowSnapshot& s) { return sizeJson(s.outer); });
  query("window.inner_position", [](const WindowSnapshot& s) { return positionJson(s.inner); });
  query("window.outer_position", [](const WindowSnapshot& s) { return positionJson(s.outer); });
  query("window.scale_factor", [](const WindowSnapshot& s) { return Json(s.scaleFactor); });
  query("window.is_maximized", [](const WindowSnapshot& s) { return Json(s.maximized); });
  query("window.is_minimized", [](const WindowSnapshot& s) { return Json(s.minimized); });
  query("window.is_fullscreen", [](const WindowSnapshot& s) { return Json(s.fullscreen); });
  query("window.is_focused", [](const WindowSnapshot& s) { return Json(s.focused); });
  query("window.is_visible", [](const WindowSnapshot& s) { return Json(s.visible); });
  query("window.is_decorated", [](const WindowSnapshot& s) { return Json(s.decorated); });
  query("window.is_resizable", [](const WindowSnapshot& s) { return Json(s.resizable); });
  // These three answers are constant true and are not read from the snapshot.
  query("window.is_maximizable", [](const WindowSnapshot&) { return Json(true); });
  query("window.is_minimizable", [](const WindowSnapshot&) { return Json(true); });
  query("window.is_closable", [](const WindowSnapshot&) { return Json(true); });
  query("window.title", [](const WindowSnapshot& s) { return Json(s.title); });
  query("window.theme", [](const WindowSnapshot& s) { return Json(s.theme); });
  // The web view fills the window's inner area, so its size is the inner size and its position is
  // always 0,0.
  query("webview.size", [](const WindowSnapshot& s) { return sizeJson(s.inner); });
  query("webview.position", [](const WindowSnapshot&) { return Json{{"x", 0}, {"y", 0}}; });

  registry.add("window.current_monitor", [window](const Json&) {
    // When the window reports no current monitor, the result is JSON null.
    const auto monitor = window->currentMonitor();
    return Outcome::success(monitor ? monitorJson(*monitor) : Json(nullptr));
  });
  registry.add("window.primary_monitor", [window](const Json&) {
    // The first monitor in the list is reported as the primary one; with no monitors the result is
    // null.
    const auto all = window->monitors();
    return Outcome::success(all.empty() ? Json(nullptr) : monitorJson(all.front()));
  });
  registry.add("window.available_monitors", [window](const Json&) {
    Json out = Json::array();
    for (const auto& m : window->monitors()) out.push_back(monitorJson(m));
    return Outcome::success(out);
  });
  registry.add("window.close", [window](const Json&) {
    // Unlike window.destroy, this only asks the window to close.
    window->requestClose();
    return Outcome::success();
  });
  registry.add("window.destroy", [window](const Json&) {
    window->destroy();
    return Outcome::success();
  });
  registry.add("window.close_ack", [window](const Json&) {
    window->acknowledgeCloseRequest();
    return Outcome::success();
  });
  registry.add("webview.toggle_devtools", [window](const Json&) {
    window->toggleDevtools();
    return Outcome::success();
  });
}

void registerAppAndPathOperations(Registry& registry, const PlatformPorts& ports) {
  registry.add("app.name", [](const Json&) { return Outcome::success(std::string(kProductName)); });
  registry.add("app.version", [](const Json&) { return Outcome::success(std::string(kProductVersion)); });
  registry.add("app.identifier", [](const Json&) { return Outcome::success(std::string(kAppIdentifier)); });

  // Requires "paths" to be an array holding only strings, or throws ArgumentError.
  const auto paths = [](const Args& args) {
    std::vector<std::string> out;
    const auto& list = args.raw("paths");
    if (!list.is_array()) throw ArgumentError("invalid args `paths`: expected an array of strings");
    for (const auto& p : list) {
      if (!p.is_string()) throw ArgumentError("invalid args `paths`: expected an array of strings");
      out.push_back(p.get<std::string>());
    }
    return out;
  };
  registry.add("path.join", [paths](const Json& raw) {
    fs::path joined;
    for (const auto& p : paths(Args("path.join", raw))) joined /= p;
    // Example: ["a","../b","c"] joins to "a/../b/c" and normalizes to "b/c". An absolute element
    // replaces everything before it, as std::filesystem's operator/= does.
    return Outcome::success(joined.lexically_normal().string());
  });
  registry.add("path.resolve", [paths](const Json& raw) {
    // Starts from the process's working directory, so relative inputs resolve against it.
    // current_path throws std::filesystem::filesystem_error if that cannot be read.
    fs::path resolved = fs::current_path();
    for (const auto& p : paths(Args("path.resolve", raw))) resolved /= p;
    // lexically_normal works on the text only; it neither reads the file system nor follows links.
    return Outcome::success(resolved.lexically_normal().string());
  });
  registry.add("path.normalize", [](const Json& raw) {
    return Outcome::success(fs::path(Args("path.normalize", raw).string("path")).lexically_normal().string());
  });
  registry.add("path.dirname", [](const Json& raw) {
    // Example: "/a/b.md" gives "/a", and "b.md" gives "".
    return Outcome::success(fs::path(Args("path.dirname", raw).string("path")).parent_path().string());
  });
  registry.add("path.basename", [](const Json& raw) {
    Args args("path.basename", raw);
    auto name = fs::path(args.string("path")).filename().string();
    const auto ext = args.optionalString("ext");
    // The suffix is removed only when the name is longer than it: "a.md" with ext ".md" gives "a",
    // but ".md" with ".md" stays ".md".
    if (ext && name.size() > ext->size() && name.compare(name.size() - ext->size(), ext->size(), *ext) == 0)
      name.resize(name.size() - ext->size());
    return Outcome::success(name);
  });
  registry.add("path.extname", [](const Json& raw) {
    const auto ext = fs::path(Args("path.extname", raw).string("path")).extension().string();
    // extension() includes the dot, so "a.tar.gz" gives ".gz" and the answer is "gz". A name
    // without an extension gives "".
    return Outcome::success(ext.empty() ? ext : ext.substr(1));
  });
  registry.add("path.is_absolute", [](const Json& raw) {
    return Outcome::success(fs::path(Args("path.is_absolute", raw).string("path")).is_absolute());
  });
  // Fixed to "/", matching the POSIX kNativePathFlavor.
  registry.add("path.sep", [](const Json&) { return Outcome::success("/"); });
  const UserDirs* dirs = ports.dirs;
  const auto folder = [](const std::optional<std::string>& dir, const char* what) {
    // An absent folder becomes a failure that names the folder, such as "config directory is
    // unavailable".
    return dir ? Outcome::success(*dir) : Outcome::failure(std::string(what) + " is unavailable");
  };
  registry.add("path.home_dir", [folder](const Json&) {
    // HOME is read on every call, not taken from UserDirs.
    const char* home = std::getenv("HOME");
    return folder(home ? std::optional<std::string>(home) : std::nullopt, "home directory");
  });
  registry.add("path.app_config_dir", [dirs, folder](const Json&) { return folder(dirs->configDir, "config directory"); });
  registry.add("path.app_data_dir", [dirs, folder](const Json&) { return folder(dirs->dataDir, "data directory"); });
  registry.add("path.app_cache_dir", [dirs, folder](const Json&) { return folder(dirs->cacheDir, "cache directory"); });
  // temp_directory_path throws std::filesystem::filesystem_error when no usable temporary folder
  // is found.
  registry.add("path.temp_dir", [](const Json&) { return Outcome::success(fs::temp_directory_path().string()); });
}

}  // namespace

bool isOperationGranted(std::string_view name) {
  // Linear scan with an exact, case-sensitive match, so "Dialog.open" is refused.
  for (const auto& granted : kGranted) {
    if (granted == name) return true;
  }
  return false;
}

void registerPlatformOperations(Registry& registry, const PlatformPorts& ports) {
  // Each group adds its own names; the groups share none.
  registerDialogOperations(registry, ports);
  registerEventOperations(registry, ports);
  registerWindowOperations(registry, ports);
  registerAppAndPathOperations(registry, ports);
}

}  // namespace inkwarden
