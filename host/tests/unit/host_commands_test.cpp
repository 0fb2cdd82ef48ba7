// The eleven host commands: argument checks, result records, error texts.

#include <gtest/gtest.h>

#include "core/host_commands.h"
#include "fake_desktop_services.h"
#include "temp_dir.h"

namespace inkwarden {
namespace {

using testing::FakeDesktopServices;
using testing::readText;
using testing::TempDir;
using testing::writeText;

// The Posix path flavor and a fixed clock make generated names and paths predictable; call returns
// the raw Outcome, while ok also expects success and returns only the value.
class HostCommands : public ::testing::Test {
 protected:
  HostCommands() {
    context_.dirs.configDir = temp_ / "config/app";
    context_.dirs.dataDir = temp_ / "data/app";
    context_.pending = &pending_;
    context_.services = &services_;
    context_.flavor = PathFlavor::Posix;
    context_.nowMs = [] { return std::int64_t{1700000000123}; };
    commands_ = makeHostCommands(context_);
  }
  Outcome call(const std::string& name, const Json& args = Json::object()) { return commands_.call(name, args); }
  Json ok(const std::string& name, const Json& args = Json::object()) {
    auto outcome = call(name, args);
    EXPECT_TRUE(outcome.ok) << name << ": " << outcome.error;
    return outcome.value;
  }
  // Where the save commands are expected to put files: local_files under dataDir.
  std::string localFiles() const { return temp_ / "data/app/local_files"; }

  TempDir temp_;
  PendingOpenFilePath pending_;
  FakeDesktopServices services_;
  HostContext context_;
  Registry commands_;
};

// names() is compared with an alphabetical list, so adding or renaming a command changes this
// expectation.
TEST_F(HostCommands, RegistersExactlyTheElevenCommands) {
  const std::vector<std::string> expected{"consume_pending_open_file_path", "get_local_file_path",
                                          "get_md_association_enabled",     "open_external_url",
                                          "open_local_file_dialog",         "read_local_file",
                                          "save_file_with_dialog",          "save_local_file",
                                          "set_android_system_ui",          "set_md_association_enabled",
                                          "write_local_file"};
  EXPECT_EQ(commands_.names(), expected);
}

// Each error names the argument and the command and says what was expected and what was found;
// optional arguments admit null ("a string or null"), and a non-object args value is refused as a
// whole.
TEST_F(HostCommands, ArgumentErrorsNameTheArgumentAndTheCommand) {
  struct Case {
    const char* command;
    Json args;
    const char* error;
  };
  const Case cases[] = {
      {"read_local_file", Json::object(), "invalid args `filePath` for command `read_local_file`: missing required key `filePath`"},
      {"read_local_file", {{"filePath", 3}}, "invalid args `filePath` for command `read_local_file`: expected a string, found a number"},
      {"read_local_file", {{"filePath", nullptr}}, "invalid args `filePath` for command `read_local_file`: expected a string, found null"},
      {"write_local_file", {{"filePath", "/x"}}, "invalid args `content` for command `write_local_file`: missing required key `content`"},
      {"save_local_file", {{"content", "x"}}, "invalid args `name` for command `save_local_file`: missing required key `name`"},
      {"get_local_file_path", {{"name", true}}, "invalid args `name` for command `get_local_file_path`: expected a string, found a boolean"},
      {"save_file_with_dialog", {{"name", "a"}, {"content", "b"}, {"title", 5}}, "invalid args `title` for command `save_file_with_dialog`: expected a string or null, found a number"},
      {"open_external_url", Json::object(), "invalid args `url` for command `open_external_url`: missing required key `url`"},
      {"set_md_association_enabled", {{"enabled", "true"}}, "invalid args `enabled` for command `set_md_association_enabled`: expected a boolean, found a string"},
      {"set_android_system_ui", {{"statusBarColor", "#fff"}}, "invalid args `darkMode` for command `set_android_system_ui`: missing required key `darkMode`"},
      {"set_android_system_ui", {{"darkMode", true}, {"statusBarColor", 1}}, "invalid args `statusBarColor` for command `set_android_system_ui`: expected a string or null, found a number"},
      {"no_such_command", Json::object(), "unknown command `no_such_command`"},
      {"read_local_file", Json::array({"/x"}), "invalid args for command `read_local_file`: expected an object, found an array"},
  };
  for (const auto& c : cases) {
    const auto outcome = call(c.command, c.args);
    EXPECT_FALSE(outcome.ok) << c.command;
    EXPECT_EQ(outcome.error, c.error) << c.command;
  }
  // Optional arguments may be absent or null; commands without arguments accept none.
  EXPECT_TRUE(call("set_android_system_ui", {{"darkMode", false}, {"statusBarColor", nullptr}}).ok);
  EXPECT_TRUE(commands_.call("get_md_association_enabled", nullptr).ok);
}

TEST_F(HostCommands, ReadLocalFileResults) {
  writeText(temp_ / "a.md", "# A\n");
  const auto read = ok("read_local_file", {{"filePath", "file://" + (temp_ / "a.md")}});
  EXPECT_EQ(read.dump(), Json({{"success", true}, {"path", temp_ / "a.md"}, {"name", "a.md"}, {"content", "# A\n"},
                               {"error", nullptr}, {"localFileMode", "velvik"}}).dump());

  const auto failure = [](const char* error) {
    return Json({{"success", false}, {"path", nullptr}, {"name", nullptr}, {"content", nullptr}, {"error", error},
                 {"localFileMode", nullptr}}).dump();
  };
  // Blank input, the non-ASCII character between the blanks included, counts as an empty path.
  EXPECT_EQ(ok("read_local_file", {{"filePath", " \t\xE3\x80\x80 "}}).dump(), failure("Empty path"));
  // A missing file gets its own message, while other failures carry the system or UTF-8 error
  // text.
  EXPECT_EQ(ok("read_local_file", {{"filePath", temp_ / "missing.md"}}).dump(), failure("File not found"));
  EXPECT_EQ(ok("read_local_file", {{"filePath", temp_.path()}}).dump(), failure("Is a directory (os error 21)"));
  writeText(temp_ / "bin.md", "\xff\xfe");
  EXPECT_EQ(ok("read_local_file", {{"filePath", temp_ / "bin.md"}}).dump(), failure("stream did not contain valid UTF-8"));
}

// The result has success, path and error; a missing parent folder fails with the system error and
// is not created.
TEST_F(HostCommands, WriteLocalFileResults) {
  const auto target = temp_ / "out.md";
  EXPECT_EQ(ok("write_local_file", {{"filePath", "file://" + target}, {"content", "text \xE4\xB8\xAD"}}).dump(),
            Json({{"success", true}, {"path", target}, {"error", nullptr}}).dump());
  EXPECT_EQ(readText(target), "text \xE4\xB8\xAD");
  EXPECT_EQ(ok("write_local_file", {{"filePath", "   "}, {"content", "x"}}).dump(),
            Json({{"success", false}, {"path", nullptr}, {"error", "Empty path"}}).dump());
  EXPECT_EQ(ok("write_local_file", {{"filePath", temp_ / "none/a.md"}, {"content", "x"}}).dump(),
            Json({{"success", false}, {"path", nullptr}, {"error", "No such file or directory (os error 2)"}}).dump());
  EXPECT_FALSE(std::filesystem::exists(temp_ / "none"));
  // A data address is written as text here: only the save commands decode it.
  ok("write_local_file", {{"filePath", target}, {"content", "data:,aGk="}});
  EXPECT_EQ(readText(target), "data:,aGk=");
}

TEST_F(HostCommands, SaveLocalFileStaysInsideTheLocalFilesFolder) {
  EXPECT_EQ(ok("save_local_file", {{"name", "../../escape.md"}, {"content", "# x"}}),
            "file://" + localFiles() + "/escape.md");
  EXPECT_EQ(readText(localFiles() + "/escape.md"), "# x");
  EXPECT_FALSE(std::filesystem::exists(temp_ / "escape.md"));

  // An empty name becomes local-<nowMs>.md, here local-1700000000123.md from the fixture's clock.
  EXPECT_EQ(ok("save_local_file", {{"name", ""}, {"content", "y"}}),
            "file://" + localFiles() + "/local-1700000000123.md");
  // Content given as a data address is base64-decoded and written as bytes.
  EXPECT_EQ(ok("save_local_file", {{"name", "img.png"}, {"content", "data:image/png;base64,iVBORw0KGgo="}}),
            "file://" + localFiles() + "/img.png");
  EXPECT_EQ(readText(localFiles() + "/img.png"), "\x89PNG\r\n\x1a\n");
  // Without a comma the data address is invalid; with one, the payload is base64-decoded even
  // without ;base64, so the blank at offset 3 of "not base64", code 32, is reported.
  EXPECT_EQ(call("save_local_file", {{"name", "a"}, {"content", "data:image/png;base64"}}).error, "invalid data url");
  EXPECT_EQ(call("save_local_file", {{"name", "a"}, {"content", "data:text/plain,not base64"}}).error,
            "Invalid symbol 32, offset 3.");
  // get_local_file_path also keeps only the last component, "sub/dir/n.md" giving n.md.
  EXPECT_EQ(ok("get_local_file_path", {{"name", "sub/dir/n.md"}}), "file://" + localFiles() + "/n.md");
}

// Clearing dataDir makes both local-folder commands fail with the folder error.
TEST_F(HostCommands, LocalFolderUnavailable) {
  context_.dirs.dataDir.reset();
  EXPECT_EQ(call("save_local_file", {{"name", "a"}, {"content", "b"}}).error, "local data directory is unavailable");
  EXPECT_EQ(call("get_local_file_path", {{"name", "a"}}).error, "local data directory is unavailable");
}

TEST_F(HostCommands, SaveFileWithDialog) {
  services_.saveAnswers = {FakeDesktopServices::chose(temp_ / "chosen.pdf")};
  EXPECT_EQ(ok("save_file_with_dialog", {{"name", "../report.pdf"}, {"content", "data:application/pdf;base64,JVBERg=="}, {"title", "Export"}}),
            temp_ / "chosen.pdf");
  EXPECT_EQ(readText(temp_ / "chosen.pdf"), "%PDF");
  ASSERT_EQ(services_.saveCalls.size(), 1u);
  EXPECT_EQ(services_.saveCalls[0].suggestedName, "report.pdf");
  EXPECT_EQ(services_.saveCalls[0].title, "Export");
  EXPECT_TRUE(services_.saveCalls[0].filters.empty());

  // A cancelled dialog fails with "Save canceled".
  services_.saveAnswers = {FakeDesktopServices::cancelled()};
  EXPECT_EQ(call("save_file_with_dialog", {{"name", "a.md"}, {"content", "x"}, {"title", "   "}}).error, "Save canceled");
  EXPECT_EQ(services_.saveCalls.back().title, "");  // blank title: the system's default

  // An error from the dialog itself is returned unchanged; a chosen path in a missing folder fails
  // on the write with the system error.
  services_.saveAnswers = {DialogOutcome{false, {}, "the chosen location is not a local path: sftp://h/x"}};
  EXPECT_EQ(call("save_file_with_dialog", {{"name", "a.md"}, {"content", "x"}}).error,
            "the chosen location is not a local path: sftp://h/x");
  services_.saveAnswers = {FakeDesktopServices::chose(temp_ / "nope/x.md")};
  EXPECT_EQ(call("save_file_with_dialog", {{"name", "a.md"}, {"content", "x"}}).error,
            "No such file or directory (os error 2)");
}

// Cancelling yields canceled true with every other key null; the dialog asks for one file with a
// single Markdown filter.
TEST_F(HostCommands, OpenLocalFileDialog) {
  services_.openAnswers = {FakeDesktopServices::cancelled()};
  EXPECT_EQ(ok("open_local_file_dialog").dump(),
            R"({"canceled":true,"success":null,"path":null,"name":null,"content":null,"error":null,"localFileMode":null})");
  ASSERT_EQ(services_.openCalls.size(), 1u);
  ASSERT_EQ(services_.openCalls[0].filters.size(), 1u);
  EXPECT_EQ(services_.openCalls[0].filters[0].name, "Markdown");
  EXPECT_EQ(services_.openCalls[0].filters[0].extensions, (std::vector<std::string>{"md", "markdown", "txt"}));
  EXPECT_FALSE(services_.openCalls[0].multiple);

  // A chosen file is read and reported with the same keys as read_local_file plus canceled false.
  writeText(temp_ / "n.md", "body");
  services_.openAnswers = {FakeDesktopServices::chose(temp_ / "n.md")};
  EXPECT_EQ(ok("open_local_file_dialog").dump(),
            Json({{"canceled", false}, {"success", true}, {"path", temp_ / "n.md"}, {"name", "n.md"},
                  {"content", "body"}, {"error", nullptr}, {"localFileMode", "velvik"}}).dump());

  // A read failure keeps the chosen path but nulls name, content and localFileMode.
  writeText(temp_ / "bad.md", "\xff");
  services_.openAnswers = {FakeDesktopServices::chose(temp_ / "bad.md")};
  EXPECT_EQ(ok("open_local_file_dialog").dump(),
            Json({{"canceled", false}, {"success", false}, {"path", temp_ / "bad.md"}, {"name", nullptr},
                  {"content", nullptr}, {"error", "stream did not contain valid UTF-8"}, {"localFileMode", nullptr}}).dump());
}

// The address is trimmed and must not be blank; only http, https, mailto and tel reach the opener,
// so the refused ones leave opened at two entries, and an opener error text becomes the command's
// error.
TEST_F(HostCommands, OpenExternalUrl) {
  EXPECT_EQ(call("open_external_url", {{"url", " \t "}}).error, "url is required");
  EXPECT_TRUE(call("open_external_url", {{"url", "  https://example.com/a  "}}).value.is_null());
  EXPECT_TRUE(call("open_external_url", {{"url", "mailto:someone@example.com"}}).ok);
  EXPECT_EQ(services_.opened, (std::vector<std::string>{"https://example.com/a", "mailto:someone@example.com"}));
  for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "smb://host/share", "notes.md"}) {
    const auto outcome = call("open_external_url", {{"url", refused}});
    EXPECT_FALSE(outcome.ok) << refused;
    EXPECT_NE(outcome.error.find("only http, https, mailto and tel"), std::string::npos) << outcome.error;
  }
  EXPECT_EQ(services_.opened.size(), 2u);
  services_.openError = "no default handler";
  EXPECT_EQ(call("open_external_url", {{"url", "tel:+49"}}).error, "no default handler");
}

// set returns the stored value and writes desktop-settings.json under configDir;
// set_android_system_ui accepts its arguments and returns null.
TEST_F(HostCommands, AssociationFlagAndAndroidUi) {
  EXPECT_EQ(ok("get_md_association_enabled"), true);
  EXPECT_EQ(ok("set_md_association_enabled", {{"enabled", false}}), false);
  EXPECT_EQ(ok("get_md_association_enabled"), false);
  EXPECT_EQ(readText(temp_ / "config/app/desktop-settings.json"), "{\n  \"mdFileAssociationEnabled\": false\n}");
  EXPECT_TRUE(ok("set_android_system_ui", {{"darkMode", true}, {"statusBarColor", "#000000"}}).is_null());
}

// A stored path is returned once and then cleared, so the next call sees null again.
TEST_F(HostCommands, PendingPathIsTakenOnce) {
  EXPECT_TRUE(ok("consume_pending_open_file_path").is_null());
  pending_.store("/home/u/notes.md");
  EXPECT_EQ(ok("consume_pending_open_file_path"), "/home/u/notes.md");
  EXPECT_TRUE(ok("consume_pending_open_file_path").is_null());
}

}  // namespace
}  // namespace inkwarden
