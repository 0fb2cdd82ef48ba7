/*
 * Whole-file reading and replacement built on POSIX calls, with failures reported as the system
 * error text for errno. Fd closes its descriptor on every early return. replaceFileContents
 * prefers a temporary file in the target's folder plus a rename. It falls back to overwriteInPlace
 * when the file is not a plain, singly linked file owned by this user, or when no temporary file
 * can be made there.
 */
#include "file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "os_error.h"
#include "utf8.h"

namespace inkwarden {
namespace {

// Owns a file descriptor.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now and reports the close error, which on some file systems is
  // where a failed write shows up.
  int closeNow() {
    const int rc = ::close(fd_);
    // Setting fd_ to -1 keeps the destructor from closing the descriptor a second time, which
    // could close an unrelated descriptor that reused the number.
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

FileResult fromErrno() { return FileResult{osErrorText(errno)}; }

FileResult checkPath(const std::string& path) {
  // c_str() would silently shorten a path at an embedded NUL, so such a path is rejected with the
  // EINVAL text.
  if (path.find('\0') != std::string::npos) return FileResult{osErrorText(EINVAL)};
  return {};
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may accept only part of the buffer; the loop resends the rest. EINTR is retried rather
    // than treated as failure.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

FileResult overwriteInPlace(const std::string& path, std::string_view bytes) {
  Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (fd.get() < 0 || !writeAll(fd.get(), bytes) || fd.closeNow() != 0) return fromErrno();
  return {};
}

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  // Examples: "a.md" gives ".", "/a.md" gives "/", "/x/a.md" gives "/x".
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

FileResult readWholeFile(const std::string& path, std::string& bytes) {
  if (auto bad = checkPath(path); !bad.ok()) return bad;
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return fromErrno();
  bytes.clear();
  struct stat st {};
  // The size is only a reservation hint, used for regular files. The loop still reads to end of
  // file, so a file that grows meanwhile is read in full.
  if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode)) bytes.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fromErrno();  // e.g. "Is a directory (os error 21)"
    }
    if (n == 0) return {};
    bytes.append(buffer, static_cast<size_t>(n));
  }
}

FileResult readUtf8File(const std::string& path, std::string& text) {
  auto result = readWholeFile(path, text);
  if (result.ok() && !isValidUtf8(text)) {
    text.clear();
    return FileResult{"stream did not contain valid UTF-8"};
  }
  return result;
}

FileResult replaceFileContents(const std::string& path, std::string_view bytes) {
  if (auto bad = checkPath(path); !bad.ok()) return bad;

  // Write through a symbolic link to the file it names.
  std::string target = path;
  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists) {
    // realpath resolves symbolic links, so the rename replaces the linked file rather than the
    // link itself. If realpath fails, the given path is used.
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    if (real) target = real.get();
  }
  if (exists && (!S_ISREG(st.st_mode) || st.st_nlink > 1 || st.st_uid != ::geteuid())) {
    return overwriteInPlace(target, bytes);  // also yields the natural error for folders
  }

  std::string tmpl = folderOf(target) + "/.inkwarden-write-XXXXXX";
  Fd tmp(::mkostemp(tmpl.data(), O_CLOEXEC));
  if (tmp.get() < 0) {
    // ENOENT or ENOTDIR means the folder itself is missing, which overwriting in place cannot fix.
    // Other errors, such as no write permission on the folder, fall back to writing in place.
    if (errno == ENOENT || errno == ENOTDIR) return fromErrno();  // the folder is missing: report that
    return overwriteInPlace(target, bytes);
  }
  mode_t mode = 0;
  if (exists) {
    mode = st.st_mode & 07777;
  } else {
    // The umask can only be read by setting it, so it is restored at once. A new file gets 0666
    // minus the mask: umask 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  // fsync runs before the rename so that a crash cannot leave the new name pointing at data not
  // yet on disk.
  const bool written = ::fchmod(tmp.get(), mode) == 0 && writeAll(tmp.get(), bytes) && ::fsync(tmp.get()) == 0 &&
                       tmp.closeNow() == 0;
  if (!written || ::rename(tmpl.c_str(), target.c_str()) != 0) {
    // errno is saved first because unlink may overwrite it.
    const int err = errno;
    ::unlink(tmpl.c_str());
    return FileResult{osErrorText(err)};
  }
  return {};
}

}  // namespace inkwarden
