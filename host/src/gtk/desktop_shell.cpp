/*
 * Runs the desktop window: one GTK toplevel holding a single WebKit view, with an app scheme
 * backed by the embedded resources and a script message handler named "velvik" that carries page
 * calls to the host. The constructor fills the core registries (host commands, platform
 * operations, file operations) and builds a BridgeRouter with a fresh random token. run() then
 * creates the web context, then the window and view (the view needs the context), loads the start
 * page, runs the start-up hook and enters gtk_main. Page calls are answered through router_, and
 * host events go back through emitToPage as evaluated script. A close passes through
 * CloseRequestPolicy, may be held while the page is asked and then forced by a timer, and ends
 * with an idle-time destroy whose signal quits the main loop.
 */
#include "desktop_shell.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>

#include "core/app_identity.h"
#include "core/bridge_router.h"
#include "core/close_request_policy.h"
#include "core/event_hub.h"
#include "core/fs_operations.h"
#include "core/host_commands.h"
#include "core/navigation_policy.h"
#include "core/platform_operations.h"
#include "core/startup_hook.h"
#include "gtk_desktop_services.h"
#include "resources/embedded_resources.h"
#include "scheme_handler.h"
#include "self_test.h"
#include "shell_assets.h"

namespace inkwarden {
namespace {

// The window opens at 1200x800, and the geometry hints in createWindow keep it from being shrunk
// below 800x600.
constexpr int kWidth = 1200, kHeight = 800, kMinWidth = 800, kMinHeight = 600;

// Draws four values from std::random_device and prints each as eight zero-padded lowercase hex
// digits; the 9-byte buffer holds those plus the terminator, so the result is 32 characters. The
// token goes to the router and is spliced into the injected bridge script.
std::string randomToken() {
  std::random_device device;
  std::string token;
  for (int i = 0; i < 4; ++i) {
    char part[9];
    std::snprintf(part, sizeof part, "%08x", device());
    token += part;
  }
  return token;
}

// The window icon: the interface's own icon when it ships one, else the
// installed theme icon named by the application identifier.
void setWindowIcon(GtkWindow* window) {
  // The theme icon is set first as the fallback; an embedded icon that decodes replaces it through
  // gtk_window_set_icon.
  gtk_window_set_icon_name(window, std::string(kAppIdentifier).c_str());
  // PNG is tried before SVG, and the first key that both decompresses and decodes wins.
  for (const char* key : {"/icon.png", "/icon.svg"}) {
    const ResourceEntry* entry = embeddedResources().find(key);
    // A missing entry and a failed decompression both give nullopt, so either case just moves on
    // to the next key.
    auto bytes = entry ? ResourceTable::decompress(*entry) : std::nullopt;
    if (!bytes) continue;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    const bool written =
        gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes->data()), bytes->size(), nullptr);
    // Close is evaluated before `written`, so the loader is closed even when the write failed;
    // swapping the operands would skip the close on a failed write.
    const bool loaded = gdk_pixbuf_loader_close(loader, nullptr) && written;  // closed exactly once
    if (GdkPixbuf* icon = loaded ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr) gtk_window_set_icon(window, icon);
    g_object_unref(loader);
    // On failure the loader is still released above and the next key is tried.
    if (loaded) return;
  }
}

// Uses the monotonic clock so that close-request deadlines do not move when the wall clock is
// changed.
std::int64_t steadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The shell: owns the core objects and the GTK/WebKit widgets, implements
// `WindowPort`, and translates GTK and WebKit signals into core calls.
class DesktopShell final : public WindowPort {
 public:
  explicit DesktopShell(const ShellOptions& options);
  ~DesktopShell() override;
  int run();

  WindowSnapshot snapshot() override;
  std::vector<MonitorInfo> monitors() override;
  std::optional<MonitorInfo> currentMonitor() override;
  void requestClose() override;
  void destroy() override;
  void acknowledgeCloseRequest() override;
  void toggleDevtools() override;

 private:
  void createWebContext();
  void createWindow();
  void emitToPage(std::string_view event, const std::string& payloadJson);
  void handleCloseRequest();
  // Closes the window for good; `reason` is recorded for the self-test.
  void closeWindow(const char* reason);
  void log(const std::string& line) const;

  static gboolean onDeleteEvent(GtkWidget*, GdkEvent*, gpointer self);
  static void onWindowDestroyed(GtkWidget*, gpointer self);
  static gboolean onFocusChange(GtkWidget*, GdkEventFocus* event, gpointer self);
  static gboolean onScriptMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                  gpointer self);
  static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer self);
  static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static void onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self);
  static gboolean onPermissionRequest(WebKitWebView*, WebKitPermissionRequest* request, gpointer self);
  static void onViewClose(WebKitWebView*, gpointer self);
  static void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer self);
  static WebKitWebView* onAutomationCreateView(WebKitAutomationSession*, gpointer self);

  // Copied from the caller; arguments and executable are passed to the start-up hook in run().
  ShellOptions options_;
  // Shared by context_ (read by host commands) and the start-up hook, which stores the file to
  // open.
  PendingOpenFilePath pending_;
  GtkDesktopServices services_;
  HostContext context_;
  EventHub events_;
  // Open file handles of the current page; they are closed whenever a new document commits or the
  // web process ends.
  FileHandles handles_;
  // Tracks whether a close request is held, when it was sent and whether the page acknowledged it;
  // reset on every page change.
  CloseRequestPolicy closePolicy_;
  Registry commands_;
  Registry operations_;
  // Built only after both registries are filled, so it starts with every command and operation in
  // place.
  std::unique_ptr<BridgeRouter> router_;
  std::unique_ptr<SelfTest> selfTest_;
  // Read by registerAppScheme in createWebContext; in self-test mode it also serves the test page
  // under its prefix.
  SchemeSource schemeSource_;

  // Owned by the shell and released in the destructor.
  WebKitWebContext* webContext_ = nullptr;
  // Owned by the view once the view exists; the shell keeps only a borrowed pointer.
  WebKitUserContentManager* contentManager_ = nullptr;
  GtkWidget* window_ = nullptr;
  // Set to null when the window is destroyed, and every later use checks it.
  WebKitWebView* view_ = nullptr;
  // Set once closing starts; it stops events to the page, repeated closes and the reload after a
  // crash.
  bool destroying_ = false;
};

// Fills the host context and the registries only; no widget exists until run().
DesktopShell::DesktopShell(const ShellOptions& options) : options_(options) {
  context_.dirs = UserDirs::fromEnvironment();
  context_.pending = &pending_;
  context_.services = &services_;
  context_.flavor = kNativePathFlavor;
  context_.nowMs = systemNowMs;

  commands_ = makeHostCommands(context_);
  PlatformPorts ports;
  ports.services = &services_;
  ports.window = this;
  ports.events = &events_;
  ports.dirs = &context_.dirs;
  // Operations send events through emitToPage, so they inherit its checks for a missing or closing
  // view.
  ports.emit = [this](std::string_view event, const std::string& payload) { emitToPage(event, payload); };
  registerPlatformOperations(operations_, ports);
  registerFsOperations(operations_, handles_);
  router_ = std::make_unique<BridgeRouter>(commands_, operations_, randomToken());

  schemeSource_.table = &embeddedResources();
  // Self-test mode adds its own commands to commands_ before any page can call them and serves its
  // page from the app scheme.
  if (options_.selfTest != SelfTestScenario::None) {
    selfTest_ = std::make_unique<SelfTest>(options_.selfTest == SelfTestScenario::Hang);
    // The close callback is posted to idle so it runs after the command returns, then goes through
    // delete-event and handleCloseRequest just as a real close would.
    selfTest_->registerCommands(commands_, [this] {
      // The same path as a click on the title bar's close button.
      g_idle_add([](gpointer w) { gtk_window_close(GTK_WINDOW(w)); return G_SOURCE_REMOVE; }, window_);
    });
    schemeSource_.extraPagePrefix = std::string(kSelfTestPathPrefix);
    schemeSource_.extraPage = std::string(selfTestPage());
  }
}

// Only the web context is released here; the widgets belong to GTK and are gone once the window is
// destroyed.
DesktopShell::~DesktopShell() {
  if (webContext_) g_object_unref(webContext_);
}

void DesktopShell::log(const std::string& line) const {
  // In self-test mode host lines go to standard output and are flushed line by line; otherwise
  // they go to standard error.
  if (selfTest_) std::printf("[host] %s\n", line.c_str()), std::fflush(stdout);
  else std::fprintf(stderr, "[host] %s\n", line.c_str());
}

void DesktopShell::createWebContext() {
  // Website data (localStorage, IndexedDB) persists under the user's data
  // folder; without one, the session keeps it in memory only.
  WebKitWebsiteDataManager* data = nullptr;
  // Both folders are needed; given a data folder D and a cache folder C, WebKit stores under
  // D/webkit and C/webkit.
  if (context_.dirs.dataDir && context_.dirs.cacheDir) {
    const std::string dataDir = *context_.dirs.dataDir + "/webkit";
    const std::string cacheDir = *context_.dirs.cacheDir + "/webkit";
    data = webkit_website_data_manager_new("base-data-directory", dataDir.c_str(), "base-cache-directory",
                                           cacheDir.c_str(), nullptr);
  } else {
    data = webkit_website_data_manager_new_ephemeral();
  }
  webContext_ = webkit_web_context_new_with_website_data_manager(data);
  // The context keeps its own reference to the manager, so the local one is dropped.
  g_object_unref(data);
  webkit_web_context_set_cache_model(webContext_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  registerAppScheme(webContext_, schemeSource_);
  // Automation stays off unless --automation was given, so a WebDriver cannot attach to an
  // ordinary run.
  if (options_.automation) {
    webkit_web_context_set_automation_allowed(webContext_, TRUE);
    g_signal_connect(webContext_, "automation-started", G_CALLBACK(onAutomationStarted), this);
  }
}

void DesktopShell::createWindow() {
  contentManager_ = webkit_user_content_manager_new();
  // The token placeholder in the bridge script is replaced by the router's token before injection.
  std::string bridge(velvikBridgeScript());
  const std::string placeholder = "@VELVIK_TOKEN@";
  bridge.replace(bridge.find(placeholder), placeholder.size(), router_->token());
  // Injected into the top frame at document start, so the bridge exists before any page script
  // runs; subframes do not get it.
  WebKitUserScript* script = webkit_user_script_new(bridge.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(contentManager_, script);
  webkit_user_script_unref(script);
  // The handler is connected before registration, and the reply variant lets the router's answer
  // be returned to the page's pending call.
  g_signal_connect(contentManager_, "script-message-with-reply-received::velvik", G_CALLBACK(onScriptMessage), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(contentManager_, "velvik", nullptr);

  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", webContext_, "user-content-manager",
                                       contentManager_, "is-controlled-by-automation",
                                       options_.automation ? TRUE : FALSE, nullptr));
  g_object_unref(contentManager_);  // the view holds it
  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  // Page script cannot open new windows on its own; new-window navigations still pass through
  // onDecidePolicy.
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  // Developer extras stay on in every mode; toggleDevtools depends on them to show the inspector.
  webkit_settings_set_enable_developer_extras(settings, TRUE);
  // INKWARDEN_CONSOLE=1 copies the page's console to standard output, for
  // diagnosing the interface without opening the inspector.
  if (const char* console = g_getenv("INKWARDEN_CONSOLE"); console && *console == '1') {
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
  }

  g_signal_connect(view_, "decide-policy", G_CALLBACK(onDecidePolicy), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(onLoadChanged), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), this);
  g_signal_connect(view_, "permission-request", G_CALLBACK(onPermissionRequest), this);
  g_signal_connect(view_, "close", G_CALLBACK(onViewClose), this);

  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window_), std::string(kProductName).c_str());
  gtk_window_set_default_size(GTK_WINDOW(window_), kWidth, kHeight);
  GdkGeometry geometry{};
  geometry.min_width = kMinWidth;
  geometry.min_height = kMinHeight;
  gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &geometry, GDK_HINT_MIN_SIZE);
  setWindowIcon(GTK_WINDOW(window_));
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  // File and message dialogs from services_ are parented to this window.
  services_.setParent(GTK_WINDOW(window_));

  // delete-event is intercepted so the close policy decides; destroy is the point where the main
  // loop ends.
  g_signal_connect(window_, "delete-event", G_CALLBACK(onDeleteEvent), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(onWindowDestroyed), this);
  // One handler serves both focus signals and tells them apart by event->in.
  g_signal_connect(window_, "focus-in-event", G_CALLBACK(onFocusChange), this);
  g_signal_connect(window_, "focus-out-event", G_CALLBACK(onFocusChange), this);
}

int DesktopShell::run() {
  createWebContext();
  createWindow();
  // Self-test mode loads the test page instead of the interface.
  const std::string start = selfTest_ ? selfTest_->startUrl() : std::string(kStartPageUrl);
  webkit_web_view_load_uri(view_, start.c_str());
  gtk_widget_show_all(window_);
  gtk_window_present(GTK_WINDOW(window_));

  // The hook runs before the page can listen; the page also asks for the
  // pending path, so the event only matters to a page that is already up.
  runStartupHook(options_.arguments, options_.executable, pending_,
                 [this](std::string_view event, const std::string& payload) { emitToPage(event, payload); });
  // The watchdog is armed only after the page load has started and the window is shown; its
  // outcome becomes the exit code.
  if (selfTest_) selfTest_->armWatchdog();
  // Returns after onWindowDestroyed calls gtk_main_quit.
  gtk_main();
  return selfTest_ ? selfTest_->exitCode() : 0;
}

// Builds `window.__VELVIK__&&window.__VELVIK__.__dispatch("name",payload);`, which does nothing if
// the bridge is missing. The event name is JSON-encoded with invalid UTF-8 replaced, but
// payloadJson is inserted unchanged, so callers must pass JSON text, as in the "null" for
// close-requested. No result callback is attached.
void DesktopShell::emitToPage(std::string_view event, const std::string& payloadJson) {
  if (!view_ || destroying_) return;
  const std::string script = "window.__VELVIK__&&window.__VELVIK__.__dispatch(" +
                             Json(std::string(event)).dump(-1, ' ', false, Json::error_handler_t::replace) + "," +
                             payloadJson + ");";
  webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void DesktopShell::handleCloseRequest() {
  if (destroying_) return;
  // The page is asked only when it has subscribed to close-requested; the policy also reports a
  // close once an earlier request has gone unanswered.
  const auto action = closePolicy_.onCloseRequest(events_.hasListeners(kCloseRequestedEvent), steadyMs());
  if (action == CloseAction::CloseNow) {
    // Tells a close forced by an unanswered earlier request apart from an ordinary one, for the
    // log and the self-test record.
    const bool forced = closePolicy_.shouldForceClose(steadyMs());
    if (forced) log("the page did not answer the close request: closing");
    closeWindow(forced ? "forced" : "request");
    return;
  }
  log("close request held for the page");
  if (selfTest_) selfTest_->noteCloseHeld();
  emitToPage(kCloseRequestedEvent, "null");
  // Check back once the page's time to acknowledge has run out.
  g_timeout_add(static_cast<guint>(closePolicy_.ackTimeoutMs() + 50), [](gpointer data) {
    auto* self = static_cast<DesktopShell*>(data);
    if (!self->destroying_ && self->closePolicy_.shouldForceClose(steadyMs())) {
      self->log("the page did not answer the close request: closing");
      self->closeWindow("forced");
    }
    return G_SOURCE_REMOVE;
  }, this);
}

// --- WindowPort -----------------------------------------------------------

WindowSnapshot DesktopShell::snapshot() {
  // All rectangles are in device pixels: each logical value is multiplied by the scale factor, so
  // a 1200x800 window at scale 2 reports 2400x1600.
  WindowSnapshot s;
  GtkWindow* w = GTK_WINDOW(window_);
  s.title = gtk_window_get_title(w) ? gtk_window_get_title(w) : "";
  s.scaleFactor = gtk_widget_get_scale_factor(window_);
  const int scale = gtk_widget_get_scale_factor(window_);
  int x = 0, y = 0, width = 0, height = 0;
  gtk_window_get_position(w, &x, &y);
  gtk_window_get_size(w, &width, &height);
  s.inner = {x * scale, y * scale, width * scale, height * scale};
  // Until the window is realized there are no frame extents or state, so outer equals inner and
  // the state flags keep their defaults.
  s.outer = s.inner;
  if (GdkWindow* gdk = gtk_widget_get_window(window_)) {
    GdkRectangle frame{};
    gdk_window_get_frame_extents(gdk, &frame);
    s.outer = {frame.x * scale, frame.y * scale, frame.width * scale, frame.height * scale};
    const GdkWindowState state = gdk_window_get_state(gdk);
    s.maximized = state & GDK_WINDOW_STATE_MAXIMIZED;
    s.minimized = state & GDK_WINDOW_STATE_ICONIFIED;
    s.fullscreen = state & GDK_WINDOW_STATE_FULLSCREEN;
  }
  s.focused = gtk_window_is_active(w);
  s.visible = gtk_widget_get_visible(window_);
  s.decorated = gtk_window_get_decorated(w);
  s.resizable = gtk_window_get_resizable(w);
  gboolean preferDark = FALSE;
  gchar* themeName = nullptr;
  g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &preferDark, "gtk-theme-name",
               &themeName, nullptr);
  // Dark when the dark preference is set or the theme name contains "dark"; g_strrstr is
  // case-sensitive, so a name containing "Dark" alone does not count.
  const bool darkTheme = preferDark || (themeName && g_strrstr(themeName, "dark"));
  g_free(themeName);
  s.theme = darkTheme ? "dark" : "light";
  return s;
}

namespace {
// Bounds are scaled to device pixels like the window's; a monitor with no model gets an empty
// name.
MonitorInfo describeMonitor(GdkMonitor* monitor) {
  MonitorInfo info;
  GdkRectangle r{};
  gdk_monitor_get_geometry(monitor, &r);
  const int scale = gdk_monitor_get_scale_factor(monitor);
  info.bounds = {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
  info.scaleFactor = scale;
  const char* model = gdk_monitor_get_model(monitor);
  info.name = model ? model : "";
  return info;
}
}  // namespace

// The primary monitor comes first and is skipped in the loop so it is not listed twice; with no
// primary, display order is kept.
std::vector<MonitorInfo> DesktopShell::monitors() {
  std::vector<MonitorInfo> out;
  GdkDisplay* display = gtk_widget_get_display(window_);
  GdkMonitor* primary = gdk_display_get_primary_monitor(display);
  if (primary) out.push_back(describeMonitor(primary));
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    GdkMonitor* m = gdk_display_get_monitor(display, i);
    if (m != primary) out.push_back(describeMonitor(m));
  }
  return out;
}

// Empty before the window is realized or when GDK finds no monitor for it.
std::optional<MonitorInfo> DesktopShell::currentMonitor() {
  GdkWindow* gdk = gtk_widget_get_window(window_);
  if (!gdk) return std::nullopt;
  GdkMonitor* m = gdk_display_get_monitor_at_window(gtk_widget_get_display(window_), gdk);
  if (!m) return std::nullopt;
  return describeMonitor(m);
}

// Posted to idle so the page's call is answered before the close runs; handleCloseRequest then
// applies the policy.
void DesktopShell::requestClose() {
  // Deferred: the page's call is answered before the window may go away.
  g_idle_add([](gpointer data) {
    static_cast<DesktopShell*>(data)->handleCloseRequest();
    return G_SOURCE_REMOVE;
  }, this);
}

// A close from the page itself skips the close policy.
void DesktopShell::destroy() { closeWindow("page"); }

// Runs only once, guarded by destroying_. The widget is destroyed from idle so the current
// callback finishes first; its destroy signal then ends the main loop.
void DesktopShell::closeWindow(const char* reason) {
  if (destroying_) return;
  destroying_ = true;
  log(std::string("closing the window (") + reason + ")");
  if (selfTest_) selfTest_->noteClosedBy(reason);
  // A page that stopped answering would keep its process busy after the
  // window is gone; end it with the window.
  if (std::string_view(reason) == "forced" && view_) webkit_web_view_terminate_web_process(view_);
  g_idle_add([](gpointer w) {
    gtk_widget_destroy(GTK_WIDGET(w));
    return G_SOURCE_REMOVE;
  }, window_);
}

void DesktopShell::acknowledgeCloseRequest() { closePolicy_.onAcknowledged(); }

void DesktopShell::toggleDevtools() {
  WebKitWebInspector* inspector = webkit_web_view_get_inspector(view_);
  // A docked inspector, or one in its own window, counts as open and is closed; otherwise it is
  // shown.
  if (webkit_web_inspector_is_attached(inspector) || webkit_web_inspector_get_web_view(inspector)) {
    webkit_web_inspector_close(inspector);
  } else {
    webkit_web_inspector_show(inspector);
  }
}

// --- signals -----------------------------------------------------------------

gboolean DesktopShell::onDeleteEvent(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = static_cast<DesktopShell*>(data);
  self->handleCloseRequest();
  return TRUE;  // the shell decides; `destroy` closes for real
}

// Also covers a destroy that did not come through closeWindow; clearing view_ keeps later emits
// and script messages away from the widget.
void DesktopShell::onWindowDestroyed(GtkWidget*, gpointer data) {
  auto* self = static_cast<DesktopShell*>(data);
  self->destroying_ = true;
  self->view_ = nullptr;
  self->log("window closed");
  gtk_main_quit();
}

// Returns FALSE so GTK's own focus handling still runs; the page is told only when it subscribed.
gboolean DesktopShell::onFocusChange(GtkWidget*, GdkEventFocus* event, gpointer data) {
  auto* self = static_cast<DesktopShell*>(data);
  if (self->events_.hasListeners(kFocusChangedEvent)) {
    self->emitToPage(kFocusChangedEvent, event->in ? "true" : "false");
  }
  return FALSE;
}

gboolean DesktopShell::onScriptMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                       gpointer data) {
  auto* self = static_cast<DesktopShell*>(data);
  // A message that is not a string reaches the router as empty text.
  gchar* text = jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr;
  const char* pageUri = self->view_ ? webkit_web_view_get_uri(self->view_) : nullptr;
  webkit_script_message_reply_ref(reply);  // a modal dialog may run inside the handler
  // The router gets the message and the current page URI; the view can already be gone here.
  const std::string answer = self->router_->handle(text ? text : "", pageUri ? pageUri : "");
  g_free(text);
  // The answer goes back as a string in the same JavaScript context as the message.
  JSCValue* result = jsc_value_new_string(jsc_value_get_context(value), answer.c_str());
  webkit_script_message_reply_return_value(reply, result);
  g_object_unref(result);
  webkit_script_message_reply_unref(reply);
  return TRUE;
}

gboolean DesktopShell::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                      gpointer data) {
  auto* self = static_cast<DesktopShell*>(data);
  std::string uri;
  NavigationVerdict verdict = NavigationVerdict::Allow;
  // Navigations and new-window requests are judged by their URI, by whether a window is wanted,
  // and by whether a user clicked a link.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION || type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const bool clicked = webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED &&
                         webkit_navigation_action_is_user_gesture(action);
    verdict = decideNavigation(uri, type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION, clicked);
  } else if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    // Only the main document's response is checked; subresources load without a verdict.
    if (!webkit_response_policy_decision_is_main_frame_main_resource(response)) return FALSE;
    uri = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response));
    verdict = decideMainFrameResponse(uri);
  }
  // FALSE leaves WebKit's default handling in place; any other verdict ignores the request and
  // reports it as handled.
  if (verdict == NavigationVerdict::Allow) return FALSE;
  webkit_policy_decision_ignore(decision);
  if (verdict == NavigationVerdict::OpenOutside) {
    // OpenOutside hands the URI to the system's default handler; a failure is only logged.
    if (auto error = self->services_.openUri(uri); !error.empty()) self->log("cannot open " + uri + ": " + error);
  } else {
    self->log("blocked navigation to " + uri);
  }
  return TRUE;
}

void DesktopShell::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  // Only a committed load marks a new document; earlier load stages keep the old page's state.
  if (event != WEBKIT_LOAD_COMMITTED) return;
  // A new document: the old page's subscriptions and open files are gone.
  auto* self = static_cast<DesktopShell*>(data);
  self->events_.clear();
  self->handles_.closeAll();
  self->closePolicy_.onPageReset();
}

// Clears the same page state as a new document, since the page is gone; it reloads unless the
// window is closing.
void DesktopShell::onWebProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason, gpointer data) {
  auto* self = static_cast<DesktopShell*>(data);
  self->events_.clear();
  self->handles_.closeAll();
  self->closePolicy_.onPageReset();
  if (self->destroying_) return;
  self->log("the page's process ended; reloading");
  webkit_web_view_reload(view);
}

gboolean DesktopShell::onPermissionRequest(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
  // Calls in shared documents need the camera and microphone; nothing else
  // (location, notifications, pointer lock...) is granted.
  if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request) || WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(request)) {
    webkit_permission_request_allow(request);
  } else {
    webkit_permission_request_deny(request);
  }
  // TRUE marks the request as handled here, so WebKit's default does not apply.
  return TRUE;
}

// The page's window.close() is treated as the page closing the window itself.
void DesktopShell::onViewClose(WebKitWebView*, gpointer data) { static_cast<DesktopShell*>(data)->destroy(); }

void DesktopShell::onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, std::string(kProductName).c_str());
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  // Connected per session; `data` is the shell, passed through to the view callback.
  g_signal_connect(session, "create-web-view", G_CALLBACK(onAutomationCreateView), data);
}

// The driver's new top-level browsing context is the one main window.
WebKitWebView* DesktopShell::onAutomationCreateView(WebKitAutomationSession*, gpointer data) {
  return static_cast<DesktopShell*>(data)->view_;
}

}  // namespace

int runDesktopShell(int argc, char** argv, const ShellOptions& options) {
  // The program name is set before GTK starts, so the display server sees it from the start.
  g_set_prgname("inkwarden");
  g_set_application_name(std::string(kProductName).c_str());
  // Fails when no display can be opened; the process then exits with 1 instead of aborting.
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "inkwarden: cannot open a window (no display?). Try `inkwarden --serve`.\n");
    return 1;
  }
  DesktopShell shell(options);
  return shell.run();
}

}  // namespace inkwarden
