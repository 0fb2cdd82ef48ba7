/*
 * Implements the page's fs.* commands on top of POSIX calls and std::filesystem. Each handler
 * reads its arguments through Args. Invalid arguments throw ArgumentError, and system failures
 * become Outcome::failure with the OS error text. Non-append whole-file writes go through
 * replaceFileContents; appends open the file with O_APPEND directly. FileHandles maps ids to raw
 * descriptors so the handle commands can share an open file across calls. Those handlers capture
 * `handles` by reference, which is why it must outlive the registry.
 */
#include "fs_operations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "base64.h"
#include "file_io.h"
#include "os_error.h"

namespace fs = std::filesystem;

namespace inkwarden {
namespace {

Outcome errnoFailure() { return Outcome::failure(osErrorText(errno)); }
Outcome codeFailure(const std::error_code& ec) { return Outcome::failure(osErrorText(ec.value())); }

// A missing or non-object "options", a missing key or a non-boolean value all read as false.
bool option(const Json& args, const char* name) {
  const auto options = args.find("options");
  if (options == args.end() || !options->is_object()) return false;
  const auto it = options->find(name);
  return it != options->end() && it->is_boolean() && it->get<bool>();
}

std::string decodeData(const Args& args, const char* key) {
  auto decoded = decodeBase64(args.string(key));
  // The key name goes into the message, e.g. "invalid args `data`: " followed by the decoder's
  // error.
  if (!decoded.bytes) throw ArgumentError("invalid args `" + std::string(key) + "`: " + decoded.error);
  return std::move(*decoded.bytes);
}

Outcome writeWhole(const std::string& path, std::string_view bytes, bool append) {
  if (!append) {
    auto written = replaceFileContents(path, bytes);
    return written.ok() ? Outcome::success() : Outcome::failure(written.error);
  }
  // Appending needs the existing contents, so there is no temporary file here. O_CREAT makes a
  // missing file, and O_APPEND places every write at the current end.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return errnoFailure();
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // errno is saved before close, which may change it.
      const int err = errno;
      ::close(fd);
      return Outcome::failure(osErrorText(err));
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return ::close(fd) == 0 ? Outcome::success() : errnoFailure();
}

Json statJson(const struct stat& st, bool isSymlink) {
  // Whole milliseconds, truncated: tv_sec 2 with tv_nsec 345678901 gives 2345.
  const auto ms = [](const struct timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000; };
  Json out = Json::object();
  out["isFile"] = S_ISREG(st.st_mode);
  out["isDirectory"] = S_ISDIR(st.st_mode);
  out["isSymlink"] = isSymlink;
  out["size"] = static_cast<std::int64_t>(st.st_size);
  out["mtime"] = ms(st.st_mtim);
  out["atime"] = ms(st.st_atim);
  // birthtime is always null; it is not taken from stat.
  out["birthtime"] = nullptr;
  // readonly means no write bit for owner, group or others: mode 0444 gives true, 0644 gives
  // false.
  out["readonly"] = (st.st_mode & 0222) == 0;
  out["mode"] = static_cast<std::int64_t>(st.st_mode);
  return out;
}

Outcome statPath(const std::string& path, bool followLinks) {
  struct stat st {};
  if ((followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) return errnoFailure();
  // isSymlink can only be true for lstat, since stat follows the link and describes its target.
  return Outcome::success(statJson(st, !followLinks && S_ISLNK(st.st_mode)));
}

void registerWholeFileOperations(Registry& registry) {
  registry.add("fs.read_file", [](const Json& raw) {
    std::string bytes;
    if (auto read = readWholeFile(Args("fs.read_file", raw).string("path"), bytes); !read.ok())
      return Outcome::failure(read.error);
    return Outcome::success(encodeBase64(bytes));
  });
  registry.add("fs.read_text_file", [](const Json& raw) {
    std::string text;
    if (auto read = readUtf8File(Args("fs.read_text_file", raw).string("path"), text); !read.ok())
      return Outcome::failure(read.error);
    return Outcome::success(text);
  });
  registry.add("fs.read_text_file_lines", [](const Json& raw) {
    std::string text;
    if (auto read = readUtf8File(Args("fs.read_text_file_lines", raw).string("path"), text); !read.ok())
      return Outcome::failure(read.error);
    Json lines = Json::array();
    size_t start = 0;
    // Splits on '\n' and drops one trailing '\r' per line. "a\r\nb\n" gives ["a","b"], because a
    // final newline adds no empty line. "a\n\nb" gives ["a","","b"], and an empty file gives [].
    while (start < text.size()) {
      auto end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      auto line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      start = end + 1;
    }
    return Outcome::success(lines);
  });
  registry.add("fs.write_file", [](const Json& raw) {
    Args args("fs.write_file", raw);
    return writeWhole(args.string("path"), decodeData(args, "data"), option(raw, "append"));
  });
  registry.add("fs.write_text_file", [](const Json& raw) {
    Args args("fs.write_text_file", raw);
    return writeWhole(args.string("path"), args.string("data"), option(raw, "append"));
  });
}

void registerFolderOperations(Registry& registry) {
  registry.add("fs.read_dir", [](const Json& raw) {
    std::error_code ec;
    Json entries = Json::array();
    // Iteration stops at the first error. Any entries gathered so far are then discarded in favour
    // of the failure.
    for (fs::directory_iterator it(Args("fs.read_dir", raw).string("path"), ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code typeEc;
      Json entry = Json::object();
      entry["name"] = it->path().filename().string();
      // typeEc is not checked, so an entry whose type cannot be determined reports false for that
      // flag.
      entry["isDirectory"] = it->is_directory(typeEc);
      entry["isFile"] = it->is_regular_file(typeEc);
      entry["isSymlink"] = it->is_symlink(typeEc);
      entries.push_back(entry);
    }
    return ec ? codeFailure(ec) : Outcome::success(entries);
  });
  registry.add("fs.mkdir", [](const Json& raw) {
    const auto path = Args("fs.mkdir", raw).string("path");
    if (option(raw, "recursive")) {
      std::error_code ec;
      fs::create_directories(path, ec);
      return ec ? codeFailure(ec) : Outcome::success();
    }
    // Without "recursive", this fails when the folder exists or its parent is missing. Mode 0777
    // is further reduced by the umask.
    return ::mkdir(path.c_str(), 0777) == 0 ? Outcome::success() : errnoFailure();
  });
  registry.add("fs.remove", [](const Json& raw) {
    const auto path = Args("fs.remove", raw).string("path");
    std::error_code ec;
    if (option(raw, "recursive")) {
      // remove_all deletes the folder and everything below it.
      fs::remove_all(path, ec);
      return ec ? codeFailure(ec) : Outcome::success();
    }
    // ::remove deletes a file or an empty folder; a non-empty folder fails with the system error.
    return ::remove(path.c_str()) == 0 ? Outcome::success() : errnoFailure();
  });
  registry.add("fs.rename", [](const Json& raw) {
    Args args("fs.rename", raw);
    return ::rename(args.string("oldPath").c_str(), args.string("newPath").c_str()) == 0 ? Outcome::success()
                                                                                       : errnoFailure();
  });
  registry.add("fs.copy_file", [](const Json& raw) {
    Args args("fs.copy_file", raw);
    std::error_code ec;
    // An existing destination file is replaced.
    fs::copy_file(args.string("fromPath"), args.string("toPath"), fs::copy_options::overwrite_existing, ec);
    return ec ? codeFailure(ec) : Outcome::success();
  });
  registry.add("fs.exists", [](const Json& raw) {
    struct stat st {};
    // stat follows links, so a broken link reads as false, as does any other stat error such as a
    // permission failure.
    return Outcome::success(::stat(Args("fs.exists", raw).string("path").c_str(), &st) == 0);
  });
  registry.add("fs.stat", [](const Json& raw) { return statPath(Args("fs.stat", raw).string("path"), true); });
  registry.add("fs.lstat", [](const Json& raw) { return statPath(Args("fs.lstat", raw).string("path"), false); });
  registry.add("fs.truncate", [](const Json& raw) {
    Args args("fs.truncate", raw);
    // A missing "len" truncates the file to zero bytes.
    const auto length = static_cast<off_t>(args.optionalNumber("len").value_or(0));
    return ::truncate(args.string("path").c_str(), length) == 0 ? Outcome::success() : errnoFailure();
  });
}

void registerHandleOperations(Registry& registry, FileHandles& handles) {
  const auto openWith = [&handles](const std::string& path, int flags) {
    // The mode 0666 only matters when flags include O_CREAT.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    return fd < 0 ? errnoFailure() : Outcome::success(handles.add(fd));
  };
  registry.add("fs.open", [openWith](const Json& raw) {
    const auto path = Args("fs.open", raw).string("path");
    const bool read = option(raw, "read"), write = option(raw, "write"), append = option(raw, "append");
    // write or append selects a writing mode, made O_RDWR when read is also set; otherwise the
    // file opens read-only. For example {read:true, append:true} gives O_RDWR|O_APPEND, and no
    // options at all give O_RDONLY.
    int flags = (write || append) ? (read ? O_RDWR : O_WRONLY) : O_RDONLY;
    if (append) flags |= O_APPEND;
    if (option(raw, "truncate")) flags |= O_TRUNC;
    if (option(raw, "create")) flags |= O_CREAT;
    // O_EXCL makes the open fail when the file already exists.
    if (option(raw, "createNew")) flags |= O_CREAT | O_EXCL;
    return openWith(path, flags);
  });
  registry.add("fs.create", [openWith](const Json& raw) {
    return openWith(Args("fs.create", raw).string("path"), O_RDWR | O_CREAT | O_TRUNC);
  });
  const auto handleOf = [&handles](const Args& args) {
    const auto id = args.optionalNumber("rid");
    // A missing "rid" and an unknown id both become -1 and are reported as an argument error.
    const int fd = id ? handles.get(static_cast<std::int64_t>(*id)) : -1;
    if (fd < 0) throw ArgumentError("invalid args `rid`: no open file with this id");
    return fd;
  };
  registry.add("fs.read", [handleOf](const Json& raw) {
    Args args("fs.read", raw);
    const int fd = handleOf(args);
    // "len" defaults to 65536, and negative values are clamped to 0. This is a single read, so
    // fewer bytes may come back; at end of file the result is an empty string.
    std::string buffer(static_cast<size_t>(std::max(0.0, args.optionalNumber("len").value_or(65536))), '\0');
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0) return errnoFailure();
    buffer.resize(static_cast<size_t>(n));
    return Outcome::success(encodeBase64(buffer));
  });
  registry.add("fs.write", [handleOf](const Json& raw) {
    Args args("fs.write", raw);
    const int fd = handleOf(args);
    const auto bytes = decodeData(args, "data");
    // A single write: the returned count may be less than the data size, and the page must send
    // the rest.
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    return n < 0 ? errnoFailure() : Outcome::success(static_cast<std::int64_t>(n));
  });
  registry.add("fs.seek", [handleOf](const Json& raw) {
    Args args("fs.seek", raw);
    const int fd = handleOf(args);
    // whence 1 means current position, 2 means end, and any other value means start.
    const int whence = static_cast<int>(args.optionalNumber("whence").value_or(0));
    const off_t at = ::lseek(fd, static_cast<off_t>(args.optionalNumber("offset").value_or(0)),
                             whence == 1 ? SEEK_CUR : whence == 2 ? SEEK_END : SEEK_SET);
    return at < 0 ? errnoFailure() : Outcome::success(static_cast<std::int64_t>(at));
  });
  registry.add("fs.close", [&handles](const Json& raw) {
    const auto id = Args("fs.close", raw).optionalNumber("rid");
    if (!id || !handles.close(static_cast<std::int64_t>(*id))) return Outcome::failure("no open file with this id");
    return Outcome::success();
  });
}

}  // namespace

std::int64_t FileHandles::add(int fd) {
  // Ids start at 1 and only grow, so a closed id is never handed out again.
  fds_[next_] = fd;
  return next_++;
}

int FileHandles::get(std::int64_t id) const {
  const auto it = fds_.find(id);
  return it == fds_.end() ? -1 : it->second;
}

bool FileHandles::close(std::int64_t id) {
  const auto it = fds_.find(id);
  if (it == fds_.end()) return false;
  ::close(it->second);
  fds_.erase(it);
  return true;
}

void FileHandles::closeAll() {
  for (const auto& [id, fd] : fds_) ::close(fd);
  fds_.clear();
}

void registerFsOperations(Registry& registry, FileHandles& handles) {
  registerWholeFileOperations(registry);
  registerFolderOperations(registry);
  registerHandleOperations(registry, handles);
}

}  // namespace inkwarden
