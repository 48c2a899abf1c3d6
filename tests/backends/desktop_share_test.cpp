// The desktop's stand-in for a share sheet: the clipboard, the default viewer and the line that
// tells the player; and the opener that hands files and links to the desktop.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "backends/desktop/desktop_opener.h"
#include "backends/share/desktop_share_service.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/clipboard.h"
#include "platform/ui/text.h"

namespace tb {
namespace {

// When works is false the text is left as it was, so a test can tell a failed copy from a
// successful one.
struct FakeClipboard : Clipboard {
  std::string text;
  bool works = true;
  bool setText(const std::string& t) override {
    if (works) text = t;
    return works;
  }
};

struct DesktopShareFixture : ::testing::Test {
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("tb_desktop_share_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test shares it. The space in its name takes part in the test as well.
    std::ofstream(dir / "shared img.png") << "png";
    // The share service was already built together with the fixture, so it has to look the
    // clipboard up when something is shared and not when it is constructed.
    world.provide<Clipboard>(&clipboard);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string picture() const { return (dir / "shared img.png").string(); }
  std::string confirmation() {
    GameObject* line = world.find("ShareConfirmation/Band/Text");
    // An empty result means that no confirmation is on screen.
    return line ? line->getComponent<Text>()->text : std::string();
  }
  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) world.step(1 / 60.f);
  }

  std::filesystem::path dir;
  // The share service below is built from this world, so the world has to come first. Members are
  // destroyed in reverse order, which also keeps it alive until the service is gone.
  World world;
  FakeClipboard clipboard;
  std::vector<std::string> opened;
  bool viewerFound = true;
  // The opener records the path and answers with viewerFound as it stands at the time of the call,
  // so a test can switch the viewer off half way.
  DesktopShareService share{world, [this](const std::string& path) {
                              opened.push_back(path);
                              return viewerFound;
                            }};
};

TEST_F(DesktopShareFixture, TheTextGoesToTheClipboardAndThePictureToTheViewer) {
  ASSERT_TRUE(share.shareFile(picture(), "subject", "I scored 11m\nPlay Now: https://x"));
  EXPECT_EQ(clipboard.text, "I scored 11m\nPlay Now: https://x");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(std::filesystem::path(opened[0]).is_absolute());
  EXPECT_EQ(confirmation(), "Copied the challenge \u2014 paste it anywhere");

  // No viewer: the text was still copied, and the player is told so.
  viewerFound = false;
  // Takes the first confirmation away and lets some frames pass, so that the line read after the
  // next share cannot be the old one.
  world.destroy(*world.find("ShareConfirmation"));
  run(0.1f);
  ASSERT_TRUE(share.shareFile(picture(), "subject", "again"));
  EXPECT_EQ(clipboard.text, "again");
  EXPECT_EQ(confirmation(), "Copied the challenge \u2014 paste it anywhere");
  run(3.0f);
  EXPECT_EQ(world.find("ShareConfirmation"), nullptr) << "the line goes after a few seconds";
}

TEST_F(DesktopShareFixture, NothingIsSharedToAnAppOrWithoutItsFileOrClipboard) {
  EXPECT_FALSE(share.hasTargetApp("com.facebook"));
  // A share aimed at a named app is refused even though the picture exists and the clipboard
  // works.
  EXPECT_FALSE(share.shareFile(picture(), "", "Hello world!", std::string("com.facebook")));
  EXPECT_FALSE(share.shareFile((dir / "missing.png").string(), "s", "t"));
  clipboard.works = false;
  // The picture is there, so only the clipboard can fail. The viewer must stay closed too, which
  // means that the copy has to succeed before the picture is opened.
  EXPECT_FALSE(share.shareFile(picture(), "s", "t"));
  EXPECT_EQ(clipboard.text, "");
  // Covers all three refused shares above, since nothing clears the list between them.
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(world.find("ShareConfirmation"), nullptr) << "no claim of a copy that did not happen";
}

// How many lines containing `text` the log has once the first one came (or 15 s passed: the
// opener runs in a child process, which a loaded machine starts late).
int linesWithin(LogBook& log, const std::string& text) {
  for (int i = 0; i < 300 && log.countContaining(text) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return log.countContaining(text);
}

TEST(DesktopOpener, SaysOnceWhenNothingCouldOpenTheTarget) {
  LogBook log;
  {
    // No such program exists, so the launch itself fails and open can say so at once.
    DesktopOpener missing("tottlebear-no-such-opener");
    EXPECT_FALSE(missing.open("/tmp/shared img.png"));
    EXPECT_EQ(log.countContaining("nothing to open /tmp/shared img.png"), 1);
  }
  {
    DesktopOpener refusing("false");  // a handler that found no program for the file
    // The program does start, so open returns true. Its failing exit status is only known later
    // and reaches the log instead of the caller.
    EXPECT_TRUE(refusing.open("/tmp/shared img.png"));
    EXPECT_EQ(linesWithin(log, "nothing could open /tmp/shared img.png"), 1);
  }
  {
    DesktopOpener fine("true");
    EXPECT_FALSE(fine.open("-v")) << "never passed on as an option";
    // A file has to be given by its absolute path; the link in the next check is accepted because
    // it names a scheme.
    EXPECT_FALSE(fine.open("relative.png"));
    EXPECT_TRUE(fine.open("https://tottlebear.example/download"));
  }
  EXPECT_EQ(log.countContaining("nothing could open https://"), 0);
}

}  // namespace
}  // namespace tb
