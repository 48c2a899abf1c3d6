// SDL events as the game sees them: touches in pixels from the bottom-left, several fingers,
// keys without repeats, nothing left held when the window loses focus.
#include "frontend/input/input_mapper.h"

#include <gtest/gtest.h>

namespace tb::test {
namespace {

// A high-DPI window: 540 x 960 points, 1080 x 1920 pixels.
const ScreenGeometry kScreen{540, 960, 1080, 1920};

// SDL_Event is a union, and motion and button events keep their coordinates in different members.
// The type therefore decides which member is filled; the rest stays zero.
SDL_Event mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, with y counted from the top;
// mouse positions are in points.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event key(Uint32 type, SDL_Keycode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

TEST(InputMapper, MouseBecomesTouchZeroInPixelsFromTheBottomLeft) {
  InputMapper mapper;
  Input input;
  // The point (100, 900) doubles to pixel (200, 1800), and counting y from the bottom gives 1920 -
  // 1800 = 120.
  mapper.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 900), kScreen, input);
  // Handled events show up in the touches once a frame begins, so the tests call this before they
  // look.
  input.beginFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).fingerId, 0);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
  EXPECT_FLOAT_EQ(input.touch(0).position.x, 200.0f);
  EXPECT_FLOAT_EQ(input.touch(0).position.y, 120.0f);
  // Move and release fall in one frame: the touch is seen once, as Ended, at the last position,
  // 400 * 2 = 800.
  mapper.handle(mouse(SDL_MOUSEMOTION, 400, 900), kScreen, input);
  mapper.handle(mouse(SDL_MOUSEBUTTONUP, 400, 900), kScreen, input);
  input.beginFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
  EXPECT_FLOAT_EQ(input.touch(0).position.x, 800.0f);
  // Motion without a pressed button is no touch.
  mapper.handle(mouse(SDL_MOUSEMOTION, 10, 10), kScreen, input);
  // The ended touch has had its frame by the second call, so a count of zero shows that the bare
  // motion added none.
  input.beginFrame();
  input.beginFrame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST(InputMapper, EveryFingerDownGetsAFreshId) {
  InputMapper mapper;
  Input input;
  // SDL's ids 501 and 502 become 1 and 2, as 0 is the mouse's. The fraction 0.25 of 1080 is pixel
  // 270, and half of 1920 is 960.
  mapper.handle(finger(SDL_FINGERDOWN, 501, 0.25f, 0.5f), kScreen, input);
  mapper.handle(finger(SDL_FINGERDOWN, 502, 0.75f, 0.5f), kScreen, input);
  input.beginFrame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touch(0).fingerId, 1);
  EXPECT_EQ(input.touch(1).fingerId, 2);
  EXPECT_FLOAT_EQ(input.touch(0).position.x, 270.0f);
  EXPECT_FLOAT_EQ(input.touch(1).position.y, 960.0f);
  mapper.handle(finger(SDL_FINGERUP, 501, 0.25f, 0.5f), kScreen, input);
  mapper.handle(finger(SDL_FINGERDOWN, 503, 0.1f, 0.0f), kScreen, input);
  // The lifted finger may still be listed as Ended in the first frame. After the second it is
  // gone, finger 2 has moved to index 0, and the new finger has id 3 instead of reusing 1.
  input.beginFrame();
  input.beginFrame();
  ASSERT_EQ(input.touchCount(), 2) << "lifting one finger and putting another down in one frame";
  EXPECT_EQ(input.touch(0).fingerId, 2);
  EXPECT_EQ(input.touch(1).fingerId, 3);
  EXPECT_FLOAT_EQ(input.touch(1).position.y, 1920.0f) << "the top edge";
  // An up for a finger that never went down is ignored.
  mapper.handle(finger(SDL_FINGERUP, 999, 0.5f, 0.5f), kScreen, input);
  input.beginFrame();
  EXPECT_EQ(input.touchCount(), 2);
}

TEST(InputMapper, KeysMapWithoutRepeats) {
  const std::pair<SDL_Keycode, Key> cases[] = {{SDLK_LEFT, Key::Left},   {SDLK_RIGHT, Key::Right},
                                               {SDLK_z, Key::Z},         {SDLK_ESCAPE, Key::Escape},
                                               {SDLK_SPACE, Key::Space}, {SDLK_RETURN, Key::Return}};
  for (const auto& [code, expected] : cases) {
    // A fresh mapper and input for each key, so that no key state carries over to the next case.
    InputMapper mapper;
    Input input;
    mapper.handle(key(SDL_KEYDOWN, code), kScreen, input);
    input.beginFrame();
    EXPECT_TRUE(input.getKeyDown(expected));
    // The repeat must not count as a press, yet the key has to stay held.
    mapper.handle(key(SDL_KEYDOWN, code, true), kScreen, input);
    input.beginFrame();
    EXPECT_FALSE(input.getKeyDown(expected)) << "a repeat is not a new press";
    EXPECT_TRUE(input.getKey(expected));
    mapper.handle(key(SDL_KEYUP, code), kScreen, input);
    input.beginFrame();
    EXPECT_TRUE(input.getKeyUp(expected));
  }
  // A key the game does not use maps to nothing.
  EXPECT_FALSE(InputMapper::keyFor(SDLK_q));
}

TEST(InputMapper, LosingFocusReleasesEverything) {
  InputMapper mapper;
  Input input;
  // A key, the mouse and a finger are all held, because their releases would go to another window
  // once focus is lost.
  mapper.handle(key(SDL_KEYDOWN, SDLK_LEFT), kScreen, input);
  mapper.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 10), kScreen, input);
  mapper.handle(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), kScreen, input);
  input.beginFrame();
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  mapper.handle(focus, kScreen, input);
  input.beginFrame();
  EXPECT_FALSE(input.getKey(Key::Left));
  // The loop accepts touches that have ended as well as an empty list; what it rules out is one
  // still held.
  for (const Touch& t : input.touches()) EXPECT_EQ(t.phase, TouchPhase::Ended);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // A true result from handle() reports the request to quit; the calls above ignore the result.
  EXPECT_TRUE(mapper.handle(quit, kScreen, input));
}

}  // namespace
}  // namespace tb::test
