// The page bridge: who may call, what is granted, how replies look; the
// event hub and the close and navigation policies behind it.

#include <gtest/gtest.h>

#include "core/bridge_router.h"
#include "core/close_request_policy.h"
#include "core/fs_operations.h"
#include "core/host_commands.h"
#include "core/navigation_policy.h"
#include "core/platform_operations.h"
#include "fake_desktop_services.h"
#include "temp_dir.h"

namespace inkwarden {
namespace {

using testing::FakeDesktopServices;
using testing::TempDir;

// Counts close requests, destroys and acknowledgements so a test can check which window call an
// operation reached; the queries return fixed values.
class FakeWindow final : public WindowPort {
 public:
  int closeRequests = 0, destroyed = 0, acks = 0;
  WindowSnapshot snapshot() override {
    WindowSnapshot s;
    s.title = "Inkwarden";
    // The last two numbers are what window.inner_size is expected to report as width 1200 and
    // height 800.
    s.inner = {10, 20, 1200, 800};
    return s;
  }
  std::vector<MonitorInfo> monitors() override { return {MonitorInfo{"primary", {0, 0, 1920, 1080}, 1.0}}; }
  // Reuses the single entry of monitors(), so the current and primary monitor are both "primary".
  std::optional<MonitorInfo> currentMonitor() override { return monitors().front(); }
  void requestClose() override { ++closeRequests; }
  void destroy() override { ++destroyed; }
  void acknowledgeCloseRequest() override { ++acks; }
  void toggleDevtools() override {}
};

class Bridge : public ::testing::Test {
 protected:
  // Wires one HostContext into both registries: commands_ gets the host commands, operations_ gets
  // the platform and fs operations, and every event the page would receive is recorded in emitted_
  // as name=payload.
  Bridge() {
    context_.dirs.configDir = temp_ / "config";
    context_.dirs.dataDir = temp_ / "data";
    context_.pending = &pending_;
    context_.services = &services_;
    // A constant clock keeps any time-derived value in the commands the same on every run.
    context_.nowMs = [] { return std::int64_t{1}; };
    commands_ = makeHostCommands(context_);
    PlatformPorts ports{&services_, &window_, &events_, &context_.dirs,
                        [this](std::string_view name, const std::string& payload) {
                          emitted_.push_back(std::string(name) + "=" + payload);
                        }};
    registerPlatformOperations(operations_, ports);
    registerFsOperations(operations_, handles_);
  }
  // Builds a fresh router with the token "secret" for each message and parses its JSON reply; the
  // default page address is inside the app origin, so only tests that pass another page exercise
  // the origin check.
  Json send(const Json& message, const char* page = "inkwarden://app/index.html") {
    BridgeRouter router(commands_, operations_, "secret");
    return Json::parse(router.handle(message.dump(), page));
  }
  // Shorthand for an authenticated call of a named operation, with an empty object when no
  // arguments are given.
  Json op(const std::string& name, const Json& args = Json::object()) {
    return send({{"token", "secret"}, {"op", name}, {"args", args}});
  }

  TempDir temp_;
  PendingOpenFilePath pending_;
  FakeDesktopServices services_;
  FakeWindow window_;
  EventHub events_;
  FileHandles handles_;
  HostContext context_;
  Registry commands_, operations_;
  std::vector<std::string> emitted_;
};

// invoke routes `cmd` to the commands registry: a stored pending path comes back as the value, and
// an unknown name becomes a reply with ok false and the error text.
TEST_F(Bridge, InvokeReachesTheCommands) {
  pending_.store("/home/u/a.md");
  EXPECT_EQ(send({{"token", "secret"}, {"op", "invoke"}, {"cmd", "consume_pending_open_file_path"}}).dump(),
            R"({"ok":true,"value":"/home/u/a.md"})");
  EXPECT_EQ(send({{"token", "secret"}, {"op", "invoke"}, {"cmd", "nope"}, {"args", Json::object()}}).dump(),
            R"({"ok":false,"error":"unknown command `nope`"})");
}

// Both the token and the page address must match before a command runs.
TEST_F(Bridge, RefusesCallersWithoutTokenOrOutsideTheAppOrigin) {
  const Json call{{"op", "invoke"}, {"cmd", "get_md_association_enabled"}};
  EXPECT_EQ(send(call)["error"], "untrusted caller: missing or wrong token");
  Json wrong = call;
  wrong["token"] = "guess";
  EXPECT_EQ(send(wrong)["error"], "untrusted caller: missing or wrong token");
  Json right = call;
  right["token"] = "secret";
  EXPECT_EQ(send(right, "https://evil.example/")["error"], "untrusted caller: not the app's page");
  // The host must be exactly `app`; a longer host that merely starts with it is refused.
  EXPECT_EQ(send(right, "inkwarden://application.evil/")["error"], "untrusted caller: not the app's page");
  EXPECT_EQ(send(right, "about:blank")["error"], "untrusted caller: not the app's page");
  // A query string on an app page does not affect acceptance.
  EXPECT_TRUE(send(right, "inkwarden://app/index.html?x")["ok"]);
  BridgeRouter router(commands_, operations_, "secret");
  // Unparseable input still gets a well-formed JSON reply with ok false.
  EXPECT_EQ(router.handle("{not json", "inkwarden://app/"), R"({"ok":false,"error":"malformed message"})");
}

// isOperationGranted is expected to grant by exact name; the empty name and names outside the
// list, such as shell.execute, are refused.
TEST_F(Bridge, PermissionTable) {
  const std::pair<const char*, bool> cases[] = {
      {"fs.read_text_file", true},  {"fs.write_file", true},       {"fs.seek", true},
      {"dialog.open", true},        {"dialog.save", true},         {"dialog.message", true},
      {"dialog.ask", false},        {"dialog.confirm", false},     {"opener.open_url", false},
      {"event.listen", true},       {"event.emit_to", true},       {"window.inner_size", true},
      {"window.close", true},       {"window.destroy", true},      {"window.set_title", false},
      {"window.set_size", false},   {"webview.toggle_devtools", true}, {"shell.execute", false},
      {"", false},
  };
  for (const auto& [name, granted] : cases) EXPECT_EQ(isOperationGranted(name), granted) << name;
  // A refused operation answers with an error naming the window `main`, and the opener is never
  // reached, as services_.opened stays empty.
  EXPECT_EQ(op("opener.open_url", {{"url", "https://x"}})["error"], "`opener.open_url` is not allowed in window `main`");
  EXPECT_EQ(op("dialog.confirm", {{"message", "sure?"}})["error"], "`dialog.confirm` is not allowed in window `main`");
  EXPECT_TRUE(services_.opened.empty());
  // Every granted operation has a handler.
  for (const auto& name : operations_.names()) EXPECT_TRUE(isOperationGranted(name)) << name;
}

TEST_F(Bridge, EventsTrackSubscriptionsAndReachThePage) {
  EXPECT_TRUE(op("event.listen", {{"event", "velvik://close-requested"}, {"id", 4}})["ok"]);
  EXPECT_TRUE(events_.hasListeners(kCloseRequestedEvent));
  op("event.emit", {{"event", "ping"}, {"payload", {{"n", 1}}}});
  op("event.emit_to", {{"target", "main"}, {"event", "to-main"}, {"payload", "x"}});
  // An emit_to for a target other than `main` is dropped, so emitted_ holds only the first two
  // events.
  op("event.emit_to", {{"target", "other"}, {"event", "lost"}});
  EXPECT_EQ(emitted_, (std::vector<std::string>{R"(ping={"n":1})", R"(to-main="x")"}));
  // Unlisten with the same event and id removes that subscription, leaving the hub with no
  // listener for it.
  op("event.unlisten", {{"event", "velvik://close-requested"}, {"id", 4}});
  EXPECT_FALSE(events_.hasListeners(kCloseRequestedEvent));
  EXPECT_FALSE(op("event.listen", {{"event", "x"}})["ok"]);  // no id
}

TEST_F(Bridge, WindowAndDialogOperations) {
  EXPECT_EQ(op("window.inner_size")["value"].dump(), R"({"width":1200,"height":800})");
  EXPECT_EQ(op("window.title")["value"], "Inkwarden");
  EXPECT_EQ(op("window.primary_monitor")["value"]["name"], "primary");
  // close, destroy and close_ack each reach their own FakeWindow method exactly once.
  op("window.close");
  op("window.destroy");
  op("window.close_ack");
  EXPECT_EQ(window_.closeRequests, 1);
  EXPECT_EQ(window_.destroyed, 1);
  EXPECT_EQ(window_.acks, 1);

  // openAnswers is consumed front first; once it is empty the fake answers cancelled, which is why
  // the second dialog.open yields null.
  services_.openAnswers = {DialogOutcome{false, {"/a.md", "/b.md"}, {}}};
  // Filters arrive as a list of objects with name and extensions and are expected to reach the
  // dialog options unchanged.
  EXPECT_EQ(op("dialog.open", {{"options", {{"multiple", true}, {"filters", {{{"name", "Text"}, {"extensions", {"txt"}}}}}}}})["value"].dump(),
            R"(["/a.md","/b.md"])");
  EXPECT_EQ(services_.openCalls.back().filters[0].extensions, std::vector<std::string>{"txt"});
  EXPECT_TRUE(op("dialog.open")["value"].is_null());  // cancelled
  services_.saveAnswers = {FakeDesktopServices::chose("/out.pdf")};
  EXPECT_EQ(op("dialog.save", {{"options", {{"defaultPath", "report.pdf"}, {"title", "Save"}}}})["value"], "/out.pdf");
  EXPECT_EQ(services_.saveCalls.back().defaultPath, "report.pdf");
  // The title from options and the message text reach showMessage, which the fake records as "T:
  // Hello".
  op("dialog.message", {{"message", "Hello"}, {"options", {{"title", "T"}}}});
  EXPECT_EQ(services_.messages, std::vector<std::string>{"T: Hello"});
}

TEST_F(Bridge, FileOperationsRoundTrip) {
  const auto path = temp_ / "f.bin";
  // fs.write_file and fs.read_file carry binary data as base64 text in both directions.
  EXPECT_TRUE(op("fs.write_file", {{"path", path}, {"data", "AAEC/w=="}})["ok"]);
  EXPECT_EQ(op("fs.read_file", {{"path", path}})["value"], "AAEC/w==");
  // The text write keeps "a\r\nb\n" byte for byte and the append adds "c", six bytes in all, which
  // fs.stat reports; reading lines splits on both line endings.
  EXPECT_TRUE(op("fs.write_text_file", {{"path", path}, {"data", "a\r\nb\n"}})["ok"]);
  EXPECT_TRUE(op("fs.write_text_file", {{"path", path}, {"data", "c"}, {"options", {{"append", true}}}})["ok"]);
  EXPECT_EQ(op("fs.read_text_file_lines", {{"path", path}})["value"].dump(), R"(["a","b","c"])");
  EXPECT_EQ(op("fs.exists", {{"path", path}})["value"], true);
  EXPECT_EQ(op("fs.stat", {{"path", path}})["value"]["size"], 6);
  // Failures carry the system's error text followed by the os error number.
  EXPECT_EQ(op("fs.read_text_file", {{"path", temp_ / "missing"}})["error"], "No such file or directory (os error 2)");

  // fs.open returns a resource id that later calls pass as rid; seeking to offset 3 from the start
  // (whence 0) skips the three bytes "a\r\n".
  const auto rid = op("fs.open", {{"path", path}, {"options", {{"read", true}, {"write", true}}}})["value"];
  EXPECT_EQ(op("fs.seek", {{"rid", rid}, {"offset", 3}, {"whence", 0}})["value"], 3);
  EXPECT_EQ(op("fs.read", {{"rid", rid}, {"len", 10}})["value"], "Ygpj");  // "b\nc"
  // A read at end of file succeeds with an empty value instead of failing.
  EXPECT_EQ(op("fs.read", {{"rid", rid}, {"len", 10}})["value"], "");      // end of file
  EXPECT_TRUE(op("fs.close", {{"rid", rid}})["ok"]);
  // A second close of the same rid fails, since the id is no longer known after the first.
  EXPECT_FALSE(op("fs.close", {{"rid", rid}})["ok"]);
}

// With a 5000 ms limit: no listener means CloseNow; a request at 1000 with a listener asks the
// page and forces the close from 1000 + 5000 = 6000 on, not at 5999; an acknowledgement clears
// that deadline.
TEST(CloseRequestPolicyTest, HoldsWhileThePageListensAndForcesWhenItStopsAnswering) {
  CloseRequestPolicy policy(5000);
  EXPECT_EQ(policy.onCloseRequest(false, 0), CloseAction::CloseNow);
  EXPECT_EQ(policy.onCloseRequest(true, 1000), CloseAction::AskPage);
  EXPECT_FALSE(policy.shouldForceClose(5999));
  EXPECT_TRUE(policy.shouldForceClose(6000));
  policy.onAcknowledged();
  EXPECT_FALSE(policy.shouldForceClose(100000));
  // Answered requests can be repeated as often as the page likes.
  EXPECT_EQ(policy.onCloseRequest(true, 200000), CloseAction::AskPage);
  EXPECT_EQ(policy.onCloseRequest(true, 201000), CloseAction::AskPage);  // still within the first's time
  // The deadline is kept from the first unanswered request at 200000, so at 205000 = 200000 + 5000
  // the policy closes at once instead of asking again.
  EXPECT_EQ(policy.onCloseRequest(true, 205000), CloseAction::CloseNow);  // the unanswered one ran out
  // onPageReset drops the pending request, so no force-close follows however late.
  policy.onPageReset();
  EXPECT_FALSE(policy.shouldForceClose(999999));
}

// decideNavigation takes the address, whether it opens a new window and whether the user clicked.
TEST(NavigationPolicyTest, KeepsTheWindowOnTheAppOrigin) {
  using V = NavigationVerdict;
  struct Case {
    const char* uri;
    bool newWindow, clicked;
    V verdict;
  };
  // Scheme and host compare without case but the host must be exactly app; the app origin in a new
  // window is blocked; web addresses open outside when clicked or in a new window, while a plain
  // load, as a frame makes, stays in; file and ftp are blocked even when clicked.
  const Case cases[] = {
      {"inkwarden://app/index.html", false, false, V::Allow},
      {"INKWARDEN://APP/x", false, true, V::Allow},
      {"inkwarden://app/index.html", true, false, V::Block},
      {"inkwarden://apple/", false, false, V::Block},
      {"https://example.com/", false, true, V::OpenOutside},
      {"https://example.com/", true, false, V::OpenOutside},
      {"https://meet.example.com/room", false, false, V::Allow},  // a frame loading a web page
      {"mailto:a@b.c", false, false, V::OpenOutside},
      {"about:blank", false, false, V::Allow},
      {"blob:inkwarden://app/123", false, false, V::Allow},
      {"file:///etc/passwd", false, true, V::Block},
      {"ftp://x/", false, true, V::Block},
  };
  for (const auto& c : cases) EXPECT_EQ(decideNavigation(c.uri, c.newWindow, c.clicked), c.verdict) << c.uri;
  // For the main frame's response, the app origin is allowed, a web page goes to the outside
  // opener and a data document is blocked.
  EXPECT_EQ(decideMainFrameResponse("inkwarden://app/"), V::Allow);
  EXPECT_EQ(decideMainFrameResponse("https://example.com/"), V::OpenOutside);
  EXPECT_EQ(decideMainFrameResponse("data:text/html,<script>"), V::Block);
}

}  // namespace
}  // namespace inkwarden
