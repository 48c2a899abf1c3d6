/*
 * Checks that callbacks tied to a GuardedPoster stop working once it is destroyed, whether they
 * were queued with post() or wrapped with guard() and kept by someone else.
 */
#include "platform/services/guarded_poster.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

namespace tb::test {
namespace {

TEST(GuardedPoster, WorkFromAnotherThreadRunsOnTheDrainWhileTheOwnerLives) {
  MainThreadQueue queue;
  GuardedPoster poster(queue);
  int ran = 0;
  // Joining before the check means the post has been made and ran is read without a race.
  std::thread([&] { poster.post([&] { ++ran; }); }).join();
  EXPECT_EQ(ran, 0) << "nothing runs off the main thread";
  queue.drain();
  EXPECT_EQ(ran, 1);
}

TEST(GuardedPoster, NothingReachesAnOwnerThatIsGone) {
  MainThreadQueue queue;
  int posted = 0, called = 0;
  std::function<void()> handler;
  std::function<int()> answer;
  {
    GuardedPoster poster(queue);
    poster.post([&] { ++posted; });
    handler = poster.guard([&] { ++called; });
    answer = poster.guard([] { return 7; });
    // Called while the poster lives, this accounts for the single call expected after the scope
    // ends.
    handler();
    EXPECT_EQ(answer(), 7);
  }
  queue.drain();
  handler();
  EXPECT_EQ(posted, 0) << "queued work is dropped with its owner";
  EXPECT_EQ(called, 1) << "a kept handler does nothing any more";
  EXPECT_EQ(answer(), 0) << "and one with a result gives the empty value";
}

}  // namespace
}  // namespace tb::test
