#pragma once
// Dialogs, message boxes and the URL opener of the GTK desktop.

#include <gtk/gtk.h>

#include "core/desktop_services.h"

namespace inkwarden {

// `DesktopServices` on GTK: native file choosers (through the desktop portal
// when one runs), GTK message dialogs and GIO's default handlers.
class GtkDesktopServices final : public DesktopServices {
 public:
  // Dialogs are made transient for `parent` (may be null until the window exists).
  void setParent(GtkWindow* parent) { parent_ = parent; }

  DialogOutcome showOpenDialog(const OpenDialogOptions& options) override;
  DialogOutcome showSaveDialog(const SaveDialogOptions& options) override;
  void showMessage(std::string_view title, std::string_view text, std::string_view kind) override;
  std::string openUri(std::string_view uri) override;

 private:
  GtkWindow* parent_ = nullptr;
};

}  // namespace inkwarden
