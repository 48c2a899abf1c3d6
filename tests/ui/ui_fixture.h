#pragma once
// A world with an event system and one canvas at the reference size, and helpers to place
// elements by their rectangle in canvas units.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/world.h"
#include "platform/ui/ui.h"

namespace tb::test {

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    world.input().setScreenSize(720, 1280);
    events = &world.addSystem<EventSystem>(world);
    root = &world.createObject("Canvas");
    canvas = &root->addComponent<Canvas>();
  }

  // An element whose rectangle is `r` inside its parent (anchored at the parent's bottom-left).
  GameObject& box(GameObject& parent, const std::string& name, Rect r) {
    GameObject& o = world.createObject(name, &parent);
    auto& t = o.addComponent<RectTransform>();
    t.anchorMin = t.anchorMax = t.pivot = Vec2(0.0f);
    t.anchoredPosition = r.min();
    t.sizeDelta = r.size();
    return o;
  }
  GameObject& box(const std::string& name, Rect r) { return box(*root, name, r); }

  // A button with its image, counting its clicks.
  Button& button(GameObject& parent, const std::string& name, Rect r, int* clicks) {
    GameObject& o = box(parent, name, r);
    o.addComponent<Image>();
    auto& b = o.addComponent<Button>();
    b.onClick.addListener([clicks] { ++*clicks; });
    return b;
  }

  void frame() { world.step(1.0f / 60.0f); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Down in the next frame, up in the frame after it.
  void tap(Vec2 at, int finger = 1) {
    world.input().queueTouchDown(finger, at);
    world.input().queueTouchUp(finger, at);
    frames(2);
  }

  World world;
  EventSystem* events = nullptr;
  GameObject* root = nullptr;
  Canvas* canvas = nullptr;
};

inline void expectRect(const Rect& actual, const Rect& expected, const char* what = "") {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
  EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

}  // namespace tb::test
