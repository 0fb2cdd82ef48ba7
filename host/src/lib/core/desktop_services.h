#pragma once
// What the host's logic needs from the desktop: dialogs, message boxes and
// the default handler for addresses. Each windowing backend (the WebKitGTK
// shell today) implements this; tests use a scripted fake.

#include <string>
#include <string_view>
#include <vector>

namespace inkwarden {

// A named group of file extensions for a dialog ("Markdown": md, markdown).
struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without dots
};

// Options of an open dialog.
struct OpenDialogOptions {
  std::string title;  // empty: the system's default title
  std::vector<FileFilter> filters;
  bool multiple = false;
  bool directory = false;
  std::string defaultPath;  // a folder or file to start in; empty: system default
};

// Options of a save dialog.
struct SaveDialogOptions {
  std::string title;  // empty: the system's default title
  std::string suggestedName;
  std::vector<FileFilter> filters;
  std::string defaultPath;
};

// How a dialog ended: cancelled, with local paths, or with an error (for
// example a location that is not on the local file system).
struct DialogOutcome {
  bool canceled = false;
  std::vector<std::string> paths;
  std::string error;
};

// The desktop facilities a backend provides. Calls happen on the window's
// event-loop thread; dialogs are modal and return when closed.
class DesktopServices {
 public:
  virtual ~DesktopServices() = default;
  virtual DialogOutcome showOpenDialog(const OpenDialogOptions& options) = 0;
  virtual DialogOutcome showSaveDialog(const SaveDialogOptions& options) = 0;
  // Shows a message box and returns at once.
  virtual void showMessage(std::string_view title, std::string_view text, std::string_view kind) = 0;
  // Hands `uri` to the desktop's default handler; returns "" or the error text.
  virtual std::string openUri(std::string_view uri) = 0;
};

}  // namespace inkwarden
