/*
 * Carries out the desktop services with GTK: file choosers, message boxes and opening URIs in
 * other applications. Each chooser is a native dialog parented to parent_, gets its filters and
 * starting place before it runs, and runs modally. runChooser turns the response into a
 * DialogOutcome that is canceled, holds local paths, or carries an error. Message boxes do not
 * block the caller, and openUri returns an empty string on success.
 */
#include "gtk_desktop_services.h"

#include <memory>
#include <string>

#include "core/utf8.h"

namespace inkwarden {
namespace {

// Lets a unique_ptr release a GObject with g_object_unref when it goes out of scope.
template <typename T>
struct GObjectDeleter {
  void operator()(T* p) const { g_object_unref(p); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter<T>>;

// Releases strings that GLib returns with g_free.
struct GFreeDeleter {
  void operator()(gchar* p) const { g_free(p); }
};
using GCharPtr = std::unique_ptr<gchar, GFreeDeleter>;

// Accepts "md" as well as "MD" or "Md": file systems keep the case users chose.
std::string caseInsensitivePattern(const std::string& extension) {
  // Each letter becomes a bracket pair, so "md" gives "*.[mM][dD]", while digits and other
  // characters stay as they are, so "7z" gives "*.7[zZ]".
  std::string pattern = "*.";
  for (char c : extension) {
    const char lower = g_ascii_tolower(c), upper = g_ascii_toupper(c);
    if (lower == upper) pattern += c;
    else pattern += std::string("[") + lower + upper + "]";
  }
  return pattern;
}

// Each filter gets one pattern per extension; an extension of "*" matches every file.
void addFilters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  for (const auto& f : filters) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, f.name.c_str());
    for (const auto& ext : f.extensions) {
      gtk_file_filter_add_pattern(filter, ext == "*" ? "*" : caseInsensitivePattern(ext).c_str());
    }
    gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
  }
}

// Starts in `defaultPath`: a folder, or a file whose folder and name are used.
void applyDefaultPath(GtkFileChooser* chooser, const std::string& defaultPath, bool saving) {
  // An empty path leaves the chooser's own default folder.
  if (defaultPath.empty()) return;
  if (g_file_test(defaultPath.c_str(), G_FILE_TEST_IS_DIR)) {
    gtk_file_chooser_set_current_folder(chooser, defaultPath.c_str());
    return;
  }
  // For "/home/u/notes/a.md" the folder is "/home/u/notes" and the name "a.md"; a relative path
  // sets no folder, though a save dialog still gets the name.
  GCharPtr folder(g_path_get_dirname(defaultPath.c_str()));
  GCharPtr name(g_path_get_basename(defaultPath.c_str()));
  if (g_path_is_absolute(defaultPath.c_str()) && g_file_test(folder.get(), G_FILE_TEST_IS_DIR)) {
    gtk_file_chooser_set_current_folder(chooser, folder.get());
  }
  if (saving) gtk_file_chooser_set_current_name(chooser, name.get());
}

// Runs `dialog` modally and collects the chosen local paths.
DialogOutcome runChooser(GtkFileChooserNative* dialog) {
  DialogOutcome outcome;
  // Any response other than accept, including a closed dialog, counts as canceled.
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog)) != GTK_RESPONSE_ACCEPT) {
    outcome.canceled = true;
    return outcome;
  }
  GSList* files = gtk_file_chooser_get_files(GTK_FILE_CHOOSER(dialog));
  for (GSList* item = files; item; item = item->next) {
    GFile* file = G_FILE(item->data);
    GCharPtr path(g_file_get_path(file));
    // One file with no local path fails the whole choice: paths collected so far are dropped and
    // the error names its URI.
    if (!path) {
      GCharPtr uri(g_file_get_uri(file));
      outcome.error = "the chosen location is not a local path: " + toValidUtf8(uri ? uri.get() : "");
      outcome.paths.clear();
      break;
    }
    outcome.paths.emplace_back(path.get());
  }
  g_slist_free_full(files, g_object_unref);
  // Accepted with no files counts as canceled.
  if (outcome.error.empty() && outcome.paths.empty()) outcome.canceled = true;
  return outcome;
}

}  // namespace

DialogOutcome GtkDesktopServices::showOpenDialog(const OpenDialogOptions& options) {
  const auto action = options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
  // Without a title the dialog is named by its action.
  const char* title = options.title.empty() ? (options.directory ? "Open Folder" : "Open File") : options.title.c_str();
  GObjectPtr<GtkFileChooserNative> dialog(gtk_file_chooser_native_new(title, parent_, action, nullptr, nullptr));
  auto* chooser = GTK_FILE_CHOOSER(dialog.get());
  gtk_file_chooser_set_select_multiple(chooser, options.multiple);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  addFilters(chooser, options.filters);
  applyDefaultPath(chooser, options.defaultPath, false);
  return runChooser(dialog.get());
}

DialogOutcome GtkDesktopServices::showSaveDialog(const SaveDialogOptions& options) {
  const char* title = options.title.empty() ? "Save File" : options.title.c_str();
  GObjectPtr<GtkFileChooserNative> dialog(
      gtk_file_chooser_native_new(title, parent_, GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr));
  auto* chooser = GTK_FILE_CHOOSER(dialog.get());
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  addFilters(chooser, options.filters);
  applyDefaultPath(chooser, options.defaultPath, true);
  // A suggested name is set after the default path, so it replaces any name taken from that path.
  if (!options.suggestedName.empty()) gtk_file_chooser_set_current_name(chooser, options.suggestedName.c_str());
  return runChooser(dialog.get());
}

void GtkDesktopServices::showMessage(std::string_view title, std::string_view text, std::string_view kind) {
  // Any kind other than "error" or "warning" gives an information box.
  const GtkMessageType type = kind == "error"     ? GTK_MESSAGE_ERROR
                              : kind == "warning" ? GTK_MESSAGE_WARNING
                                                  : GTK_MESSAGE_INFO;
  const std::string message = toValidUtf8(text);
  // The text is passed through "%s", so percent signs in it are shown as they are.
  GtkWidget* dialog = gtk_message_dialog_new(parent_, GTK_DIALOG_DESTROY_WITH_PARENT, type, GTK_BUTTONS_OK, "%s",
                                             message.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), title.empty() ? "Inkwarden" : toValidUtf8(title).c_str());
  // Shown without a nested loop: the caller returns at once and the box
  // goes away when answered.
  g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  gtk_widget_show(dialog);
}

std::string GtkDesktopServices::openUri(std::string_view uri) {
  GError* error = nullptr;
  const std::string text(uri);
  // Uses the system's default application for the URI's scheme; an empty string means it launched.
  if (g_app_info_launch_default_for_uri(text.c_str(), nullptr, &error)) return {};
  // Without a GError a fixed message is returned, so a failure never looks like success.
  std::string message = error ? error->message : "the address could not be opened";
  g_clear_error(&error);
  return message;
}

}  // namespace inkwarden
