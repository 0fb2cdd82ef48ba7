#pragma once
// The main window as the page's window operations see it. Implemented by
// each windowing backend.

#include <optional>
#include <string>
#include <vector>

namespace inkwarden {

// A rectangle in physical pixels.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// A display the window can be on.
struct MonitorInfo {
  std::string name;
  PixelRect bounds;
  double scaleFactor = 1.0;
};

// A snapshot of the window's state.
struct WindowSnapshot {
  std::string title;
  PixelRect inner;  // the content area (the web view)
  PixelRect outer;  // including the frame
  double scaleFactor = 1.0;
  bool maximized = false, minimized = false, fullscreen = false, focused = false, visible = true;
  bool decorated = true, resizable = true;
  std::string theme;  // "light" or "dark"
};

// Window access for the page. Calls happen on the event-loop thread.
class WindowPort {
 public:
  virtual ~WindowPort() = default;
  virtual WindowSnapshot snapshot() = 0;
  virtual std::vector<MonitorInfo> monitors() = 0;  // the primary one first
  virtual std::optional<MonitorInfo> currentMonitor() = 0;
  // A close request, handled like the title bar's close button.
  virtual void requestClose() = 0;
  // Closes the window without asking anyone.
  virtual void destroy() = 0;
  // The page received the announced close request.
  virtual void acknowledgeCloseRequest() = 0;
  virtual void toggleDevtools() = 0;
};

}  // namespace inkwarden
