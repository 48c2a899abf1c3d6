/*
 * Checks a camera shake that exists only in the rendered picture. In a frame the game's update
 * reads and moves the camera, the shaker adds its offset, the render callback records the
 * position, and the offset is gone again before the next update. The fixture therefore keeps two
 * lists, positions seen in update and positions rendered, and the tests compare both with where
 * the game alone would have put the camera.
 */
#include "platform/fx/camera_shaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim_fx/anim_fx_support.h"

namespace tb::test {
namespace {

// Reads the camera in update, as the game does, and moves it like a follow rig would.
class CameraReader : public Behaviour<CameraReader> {
 public:
  static constexpr std::string_view kTypeName = "CameraReader";
  std::vector<Vec3>* seen = nullptr;
  Vec3 drift{0.0f};
  void update() override {
    // Recorded before the drift is added, so entry i holds i drifts, while the picture of the same
    // frame holds i + 1.
    seen->push_back(transform().localPosition());
    transform().setLocalPosition(transform().localPosition() + drift);
  }
};

class CameraShakerTest : public WorldTest {
 protected:
  CameraShakerTest() : shaker(world.addSystem<CameraShaker>(world)) {
    GameObject& rig = world.createObject("Cameras");
    rig.transform().setPosition({0, 6, -7});
    camera = &world.createObject("Main Camera", &rig);
    camera->setTag("MainCamera");
    camera->transform().setLocalPosition(base);
    reader = &camera->addComponent<CameraReader>();
    reader->seen = &seenInUpdate;
    // Holds the camera by a reference that turns null once it is destroyed; from then on frames
    // add nothing to the list.
    world.setRenderCallback([this, seen = camera->ref()] {
      if (GameObject* c = seen.get()) rendered.push_back(c->transform().localPosition());
    });
  }
  CameraShaker& shaker;
  GameObject* camera = nullptr;
  CameraReader* reader = nullptr;
  // These values and the drift of 0.125 used below are exact in binary, so positions can be
  // compared for equality even after 40 additions.
  const Vec3 base{0.25f, 0.5f, -1.0f};
  std::vector<Vec3> seenInUpdate, rendered;
};

TEST_F(CameraShakerTest, ShakesOnlyDuringItsDurationAfterItsDelay) {
  frames(3);
  CameraShake& service = shaker;
  const double askedAt = world.time().time;
  service.shake(0.1f, 0.4f, 0.2f);
  rendered.clear();
  seenInUpdate.clear();
  std::vector<double> times;
  for (int i = 0; i < 30; ++i) {
    world.step(kFrame);
    times.push_back(world.time().time - askedAt);
  }
  int shaken = 0;
  for (std::size_t i = 0; i < rendered.size(); ++i) {
    const Vec3 offset = rendered[i] - base;
    // The window from 0.2 s up to but not including 0.3 s holds frames 12 to 17 after the call,
    // the 6 counted below. The tolerance keeps frames 12 and 18 on the right side despite
    // rounding.
    const bool inWindow = times[i] >= 0.2 - 1e-6 && times[i] < 0.3 - 1e-6;
    if (!inWindow) {
      EXPECT_EQ(offset, Vec3(0.0f)) << "frame at " << times[i] << " s";
      continue;
    }
    ++shaken;
    EXPECT_NE(offset, Vec3(0.0f)) << "frame at " << times[i] << " s";
    EXPECT_LE(std::abs(offset.x), 0.4f);
    EXPECT_LE(std::abs(offset.y), 0.4f);
    EXPECT_EQ(offset.z, 0.0f);
  }
  EXPECT_EQ(shaken, 6);
  for (const Vec3& p : seenInUpdate) EXPECT_EQ(p, base) << "game code never sees a shaken camera";
  EXPECT_EQ(camera->transform().localPosition(), base);
  EXPECT_EQ(shaker.shakeCount(), 1);
}

TEST_F(CameraShakerTest, TheCameraMovedByTheGameEndsExactlyWhereTheGamePutIt) {
  reader->drift = Vec3(0.0f, 0.0f, 0.125f);
  shaker.shake(0.3f, 0.5f);
  shaker.shake(0.1f, 2.0f, 0.05f);  // overlapping: the strongest one wins while both run
  frames(40);
  EXPECT_EQ(camera->transform().localPosition(), base + Vec3(0.0f, 0.0f, 0.125f * 40));
  for (std::size_t i = 0; i < seenInUpdate.size(); ++i)
    EXPECT_EQ(seenInUpdate[i], base + Vec3(0.0f, 0.0f, 0.125f * static_cast<float>(i)));
  bool strong = false;
  for (std::size_t i = 0; i < rendered.size(); ++i) {
    const Vec3 offset = rendered[i] - (base + Vec3(0.0f, 0.0f, 0.125f * static_cast<float>(i + 1)));
    EXPECT_LE(std::max(std::abs(offset.x), std::abs(offset.y)), 2.0f);
    // An offset above 0.5 can only come from the second shake. The limit of 2 is that shake's own
    // strength, not the sum of 2.5.
    strong |= std::max(std::abs(offset.x), std::abs(offset.y)) > 0.5f;
  }
  EXPECT_TRUE(strong);
}

TEST_F(CameraShakerTest, UselessShakesAreCountedButMoveNothing) {
  shaker.shake(0.0f, 1.0f);
  shaker.shake(0.5f, 0.0f);
  shaker.shake(-1.0f, 1.0f, 0.1f);
  // NaN needs its own case because both < and > are false for it, so a plain range check may let
  // it through.
  shaker.shake(std::nanf(""), 1.0f);
  frames(10);
  EXPECT_EQ(shaker.shakeCount(), 4);
  for (const Vec3& p : rendered) EXPECT_EQ(p, base);
}

TEST_F(CameraShakerTest, AnExplicitCameraAndOneThatGoesAway) {
  GameObject& other = world.createObject("Other");
  shaker.setCamera(&other);
  shaker.shake(1.0f, 0.3f);
  frames(1);
  EXPECT_EQ(rendered.back(), base) << "the tagged camera is left alone";
  EXPECT_TRUE(shaker.isShaking());
  world.destroy(other);
  // Only three frames of the 1 s shake have passed, so it is still running and moves on to the
  // tagged camera.
  frames(2);
  EXPECT_NE(rendered.back(), base) << "falls back to the tagged camera";
  world.destroy(*camera);
  frames(2);  // nothing left to shake, and nothing breaks
  // The second is far from up: the shake counts as over because no camera is left.
  EXPECT_FALSE(shaker.isShaking());
}

}  // namespace
}  // namespace tb::test
