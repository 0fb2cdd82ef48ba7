// The local-file commands: files saved without a dialog, reading and writing
// files anywhere on disk, and the save and open dialogs.

#include <sys/stat.h>

#include "data_url.h"
#include "file_io.h"
#include "host_commands.h"
#include "utf8.h"

namespace inkwarden {
namespace {

// A shared null for record fields that have no value.
const Json kNull = nullptr;

// Where a file named `name` lives in the local files folder.
PathOrError localFilePathFor(const HostContext& context, std::string_view name) {
  auto folder = localFilesDir(context.dirs);
  if (!folder.error.empty()) return folder;
  // A folder lookup error is returned unchanged with its empty path. Otherwise the name is passed
  // through sanitizeFileName together with the current time and appended to the folder.
  return {folder.path + "/" + sanitizeFileName(name, context.flavor, context.nowMs()), ""};
}

// Writes `content` to `path` by the data-address rule; returns "" or the error.
std::string writeContent(const std::string& path, std::string_view content) {
  auto bytes = contentBytesForWrite(content);
  // When contentBytesForWrite yields no bytes, its error is returned before the file is touched.
  if (!bytes.bytes) return bytes.error;
  return replaceFileContents(path, *bytes.bytes).error;
}

bool pathExists(const std::string& path) {
  struct stat st {};
  // c_str() would cut a path at an embedded NUL and stat a different file, so such a path counts
  // as absent.
  return path.find('\0') == std::string::npos && ::stat(path.c_str(), &st) == 0;
}

// `LocalFileReadResult`.
Json readResult(bool success, const Json& path, const Json& name, const Json& content, const Json& error) {
  Json result = Json::object();
  result["success"] = success;
  result["path"] = path;
  result["name"] = name;
  result["content"] = content;
  result["error"] = error;
  // localFileMode is set only for successful reads; failure records carry null there.
  result["localFileMode"] = success ? Json("velvik") : kNull;
  return result;
}

Json optionalName(const std::optional<std::string>& name) { return name ? Json(*name) : kNull; }

// Reads `path` as text: the success record or the failure record.
Json readLocalFile(const HostContext& context, const std::string& path) {
  if (!pathExists(path)) return readResult(false, kNull, kNull, kNull, "File not found");
  std::string text;
  // A file that is not valid UTF-8 fails here with readUtf8File's error text, so the content of a
  // success record is valid UTF-8.
  if (auto read = readUtf8File(path, text); !read.ok()) return readResult(false, kNull, kNull, kNull, read.error);
  // The path is made valid UTF-8 before it goes into JSON. The name is null when fileNamePart
  // yields nothing.
  return readResult(true, toValidUtf8(path), optionalName(fileNamePart(path, context.flavor)), text, kNull);
}

Json writeResult(bool success, const Json& path, const Json& error) {
  Json result = Json::object();
  result["success"] = success;
  result["path"] = path;
  result["error"] = error;
  return result;
}

// `LocalFileOpenResult`.
Json openResult(const Json& canceled, const Json& success, const Json& path, const Json& name, const Json& content,
                const Json& error) {
  Json result = Json::object();
  result["canceled"] = canceled;
  result["success"] = success;
  result["path"] = path;
  result["name"] = name;
  result["content"] = content;
  result["error"] = error;
  // `success` is compared with JSON true, so both null (a cancel) and false leave localFileMode
  // null.
  result["localFileMode"] = success == Json(true) ? Json("velvik") : kNull;
  return result;
}

}  // namespace

void registerFileCommands(Registry& registry, const HostContext& context) {
  registry.add("save_local_file", [&context](const Json& raw) {
    Args args("save_local_file", raw);
    const auto name = args.string("name");
    const auto content = args.string("content");
    const auto target = localFilePathFor(context, name);
    if (!target.error.empty()) return Outcome::failure(target.error);
    if (auto error = writeContent(target.path, content); !error.empty()) return Outcome::failure(error);
    return Outcome::success("file://" + toValidUtf8(target.path));
  });

  registry.add("get_local_file_path", [&context](const Json& raw) {
    Args args("get_local_file_path", raw);
    const auto target = localFilePathFor(context, args.string("name"));
    if (!target.error.empty()) return Outcome::failure(target.error);
    return Outcome::success("file://" + toValidUtf8(target.path));
  });

  registry.add("read_local_file", [&context](const Json& raw) {
    Args args("read_local_file", raw);
    const auto filePath = args.string("filePath");
    // A path that is empty or only Unicode white space gets a failure record inside a successful
    // outcome, not a failed command.
    if (trimUnicodeWhitespace(filePath).empty()) {
      return Outcome::success(readResult(false, kNull, kNull, kNull, "Empty path"));
    }
    return Outcome::success(readLocalFile(context, normalizeLocalPath(filePath, context.flavor)));
  });

  registry.add("write_local_file", [&context](const Json& raw) {
    Args args("write_local_file", raw);
    const auto filePath = args.string("filePath");
    const auto content = args.string("content");
    if (trimUnicodeWhitespace(filePath).empty()) return Outcome::success(writeResult(false, kNull, "Empty path"));
    const auto path = normalizeLocalPath(filePath, context.flavor);
    // Unlike save_local_file, the content is written as given with no data-address conversion. A
    // write error becomes a failure record rather than a failed command.
    if (auto written = replaceFileContents(path, content); !written.ok()) {
      return Outcome::success(writeResult(false, kNull, written.error));
    }
    return Outcome::success(writeResult(true, toValidUtf8(path), kNull));
  });

  registry.add("save_file_with_dialog", [&context](const Json& raw) {
    Args args("save_file_with_dialog", raw);
    const auto name = args.string("name");
    const auto content = args.string("content");
    const auto title = args.optionalString("title");

    SaveDialogOptions options;
    options.suggestedName = sanitizeFileName(name, context.flavor, context.nowMs());
    // A title that is only white space leaves options.title unset.
    if (title && !trimUnicodeWhitespace(*title).empty()) options.title = *title;
    const auto choice = context.services->showSaveDialog(options);
    // Cancel is checked before the error text. A dialog that reports neither but returns no path
    // is also treated as canceled.
    if (choice.canceled) return Outcome::failure("Save canceled");
    if (!choice.error.empty()) return Outcome::failure(choice.error);
    if (choice.paths.empty()) return Outcome::failure("Save canceled");
    // Only the first chosen path is used.
    const auto& path = choice.paths.front();
    if (auto error = writeContent(path, content); !error.empty()) return Outcome::failure(error);
    return Outcome::success(toValidUtf8(path));
  });

  registry.add("open_local_file_dialog", [&context](const Json&) {
    OpenDialogOptions options;
    options.filters.push_back({"Markdown", {"md", "markdown", "txt"}});
    const auto choice = context.services->showOpenDialog(options);
    // Neither an error nor a path counts as a cancel. That gives canceled true with every other
    // field null.
    if (choice.canceled || (choice.error.empty() && choice.paths.empty())) {
      return Outcome::success(openResult(true, kNull, kNull, kNull, kNull, kNull));
    }
    if (!choice.error.empty()) return Outcome::success(openResult(false, false, kNull, kNull, kNull, choice.error));
    const auto& path = choice.paths.front();
    const auto read = readLocalFile(context, path);
    // A failed read keeps the chosen path (made valid UTF-8) but takes its error text from the
    // read record.
    if (read["success"] != true) {
      return Outcome::success(openResult(false, false, toValidUtf8(path), kNull, kNull, read["error"]));
    }
    return Outcome::success(openResult(false, true, read["path"], read["name"], read["content"], kNull));
  });
}

// The command lambdas capture `context` by reference, so the HostContext must outlive the returned
// registry.
Registry makeHostCommands(const HostContext& context) {
  Registry registry;
  registerFileCommands(registry, context);
  registerDesktopCommands(registry, context);
  return registry;
}

}  // namespace inkwarden
