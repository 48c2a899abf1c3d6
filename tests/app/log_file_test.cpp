// The game's log file: every line with its level, rotated past its size with a bounded number of
// older files; and standard error keeping to warnings when asked.
#include "app/log_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace tb {
namespace {

// A file that cannot be opened yields an empty string rather than an error, so not finding a text
// here does not show that the file exists.
std::string contents(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The switch holds for the whole process, so TearDown has to turn it on again for the tests
    // that follow.
    setLogToStderr(false);
    // The process id keeps parallel runs apart. Tests within one process share the name, so the
    // folder is removed before and after each.
    dir_ = std::filesystem::temp_directory_path() / ("tb_log_file_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
  }
  void TearDown() override {
    setLogToStderr(true);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

TEST_F(LogFileTest, LinesCarryTheirLevelAndRotationKeepsTheNewestFiles) {
  const auto path = dir_ / "game" / "tottlebear.log";
  {
    // Lives only in the inner scope: its end detaches the file from the log, so the next message
    // must not reach it.
    LogFile file(path, 200, 2);
    ASSERT_TRUE(file.isOpen()) << "its folder is made";
    logWarning("preferences: cannot flush");
    for (int i = 0; i < 40; ++i) log("line " + std::to_string(i));
  }
  log("after the file closed");
  const std::string newest = contents(path);
  EXPECT_NE(newest.find("info line 39"), std::string::npos);
  EXPECT_EQ(newest.find("after the file closed"), std::string::npos);
  // The 60 bytes above the limit leave room for the line that crosses it.
  EXPECT_LT(newest.size(), 260u) << "rotated once past 200 bytes";
  EXPECT_TRUE(std::filesystem::exists(path.string() + ".1"));
  EXPECT_TRUE(std::filesystem::exists(path.string() + ".2"));
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".3")) << "only two older files are kept";
  EXPECT_EQ(contents(path.string() + ".2").find("warning preferences"), std::string::npos)
      << "the oldest lines went with the file that fell off";
}

TEST_F(LogFileTest, AFileThatCannotBeWrittenLeavesTheGameGoing) {
  std::filesystem::create_directories(dir_);
  // With a plain file in the place of a folder, making the log's folder fails whatever rights the
  // test runs with.
  std::ofstream(dir_ / "plain") << "a file, not a folder";
  LogFile file(dir_ / "plain" / "tottlebear.log");
  EXPECT_FALSE(file.isOpen());
  log("still fine");
}

TEST(LogLevels, StandardErrorKeepsToWhatWentWrongWhenAsked) {
  setLogToStderr(true);
  setStderrLevel(LogLevel::Warning);
  ::testing::internal::CaptureStderr();
  log("JUMP TO TRACK");
  logWarning("audio: no device");
  logError("preferences: lost");
  const std::string quiet = ::testing::internal::GetCapturedStderr();
  // The level is process-wide too, so it goes back to Info, which the second half needs in order
  // to see its line.
  setStderrLevel(LogLevel::Info);
  ::testing::internal::CaptureStderr();
  log("JUMP TO TRACK");
  const std::string verbose = ::testing::internal::GetCapturedStderr();
  // On standard error an info line goes out bare and the higher levels carry their name and a
  // colon; in the log file info lines are marked as well.
  EXPECT_EQ(quiet, "warning: audio: no device\nerror: preferences: lost\n");
  EXPECT_EQ(verbose, "JUMP TO TRACK\n");
}

}  // namespace
}  // namespace tb
