// Taking a file from the command line at start-up.

#include <gtest/gtest.h>

#include <thread>

#include "core/startup_hook.h"
#include "temp_dir.h"

namespace inkwarden {
namespace {

using testing::TempDir;
using testing::writeText;

// The fixture holds two markdown files, a file passed as the executable, a folder, and a symlink
// to first.md.
class StartupHook : public ::testing::Test {
 protected:
  void SetUp() override {
    writeText(dir_ / "first.md", "1");
    writeText(dir_ / "second.md", "2");
    writeText(dir_ / "program", "binary");
    std::filesystem::create_directory(dir_ / "folder");
    std::filesystem::create_symlink(dir_ / "first.md", dir_ / "link.md");
  }
  // dir_/program is passed as the executable, so an argument naming that file is skipped.
  std::optional<std::string> find(const std::vector<std::string>& args) {
    return findStartupFile(args, dir_ / "program");
  }
  TempDir dir_;
};

TEST_F(StartupHook, WalksArgumentsInOrder) {
  const std::string first = dir_ / "first.md", second = dir_ / "second.md";
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> taken;
  };
  // The first argument naming an existing regular file that is not the executable wins. Flags,
  // folders, missing paths and "" are skipped. The result is canonical, so links resolve and "."
  // and ".." disappear.
  const Case cases[] = {
      {{}, std::nullopt},
      {{"--flag", first}, first},
      {{dir_ / "folder", second}, second},
      {{first, second}, first},
      {{dir_ / "missing.md"}, std::nullopt},
      {{dir_ / "program", second}, second},
      {{dir_.path() + "/./program", second}, second},  // the executable under another spelling
      {{"", second}, second},
      {{"-", second}, second},  // "-" is examined as a path (and does not exist)
      {{dir_ / "link.md"}, first},  // canonical form
      {{dir_.path() + "/folder/../second.md"}, second},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    EXPECT_EQ(find(c.args), c.taken) << joined;
  }
}

TEST_F(StartupHook, RelativePathsBecomeAbsolute) {
  const auto previous = std::filesystem::current_path();
  // The working directory is process-wide, so it is restored before any assertion runs.
  std::filesystem::current_path(dir_.path());
  const auto taken = find({"second.md"});
  std::filesystem::current_path(previous);
  EXPECT_EQ(taken, dir_ / "second.md");
}

// runStartupHook both stores the path and emits exactly one named event.
TEST_F(StartupHook, StoresThePathAndEmitsTheEvent) {
  PendingOpenFilePath pending;
  std::vector<std::pair<std::string, std::string>> emitted;
  runStartupHook({"--x", dir_ / "first.md"}, dir_ / "program", pending,
                 [&](std::string_view name, const std::string& payload) { emitted.emplace_back(name, payload); });
  ASSERT_EQ(emitted.size(), 1u);
  EXPECT_EQ(emitted[0].first, "open-local-file-request");
  // The payload is the path wrapped in double quotes.
  EXPECT_EQ(emitted[0].second, "\"" + (dir_ / "first.md") + "\"");
  EXPECT_EQ(pending.take(), dir_ / "first.md");
  EXPECT_EQ(pending.take(), std::nullopt);
}

TEST_F(StartupHook, NothingQualifyingMeansNoStateAndNoEvent) {
  PendingOpenFilePath pending;
  int events = 0;
  // With no executable given, no argument is skipped for being the program itself.
  runStartupHook({dir_ / "folder", dir_ / "nope"}, std::nullopt, pending,
                 [&](std::string_view, const std::string&) { ++events; });
  EXPECT_EQ(events, 0);
  EXPECT_EQ(pending.take(), std::nullopt);
}

TEST_F(StartupHook, AFailingEmitterIsIgnored) {
  PendingOpenFilePath pending;
  // The emitter throws, yet the hook carries on and the stored path survives.
  runStartupHook({dir_ / "first.md"}, std::nullopt, pending,
                 [](std::string_view, const std::string&) { throw std::runtime_error("no page"); });
  EXPECT_EQ(pending.take(), dir_ / "first.md");
}

TEST(PendingOpenFilePathState, OneTakerWinsUnderContention) {
  PendingOpenFilePath pending;
  pending.store("/tmp/a.md");
  std::atomic<int> winners{0};
  std::vector<std::thread> threads;
  // take() hands the value to exactly one of the eight racing threads and leaves it empty for the
  // rest.
  for (int i = 0; i < 8; ++i) threads.emplace_back([&] { winners += pending.take() ? 1 : 0; });
  for (auto& t : threads) t.join();
  EXPECT_EQ(winners, 1);
}

}  // namespace
}  // namespace inkwarden
