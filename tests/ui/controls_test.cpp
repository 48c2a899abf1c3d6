/*
 * Feeds touches, keys and typed text to sliders, toggles and input fields, and checks the values
 * they hold, show and report. Input is queued on the world and takes effect when a frame runs, so
 * assertions follow a frame() or a tap(). Setters called from code act immediately and go through
 * the same limits as user input. Listeners collect notifications, which shows when a change was
 * reported and when it was not.
 */
#include <cmath>
#include <limits>

#include "ui/ui_fixture.h"

namespace tb::test {
namespace {

TEST_F(UiTest, SliderFollowsTheFingerWithinItsRange) {
  GameObject& o = box("SliderDist", Rect{100, 100, 400, 40});
  o.addComponent<Image>();
  auto& s = o.addComponent<Slider>();
  s.minValue = 1;
  s.maxValue = 50;
  GameObject& fill = box(o, "Fill", Rect{0, 0, 0, 40});
  s.fillRect = Ref<RectTransform>(fill.getComponent<RectTransform>());
  std::vector<float> changes;
  s.onValueChanged.addListener([&](float v) { changes.push_back(v); });

  Input& in = world.input();
  // The track starts at x 100 and is 400 wide, so x 300 is halfway: 1 + 49 * 0.5 = 25.5.
  in.queueTouchDown(1, {300, 120});  // the middle
  frame();
  EXPECT_NEAR(s.value(), 25.5f, 1e-4f) << "a press sets the value at once";
  in.queueTouchMove(1, {302, 120});
  frame();
  // Two pixels of the 400 add 49 * 2 / 400 = 0.245.
  EXPECT_NEAR(s.value(), 25.5f + 49.0f * 2.0f / 400.0f, 1e-4f) << "sliders follow without a drag threshold";
  in.queueTouchMove(1, {900, 120});
  frame();
  EXPECT_FLOAT_EQ(s.value(), 50.0f) << "past the end it stops at the maximum";
  EXPECT_FLOAT_EQ(fill.getComponent<RectTransform>()->anchorMax.x, 1.0f) << "the fill follows";
  in.queueTouchUp(1, {900, 120});
  frames(2);
  // The press, the small move and the clamped move each notified once; the release at the same
  // place changed nothing and added no fourth entry.
  EXPECT_EQ(changes.size(), 3u);

  s.wholeNumbers = true;
  s.setValue(7.4f);
  EXPECT_FLOAT_EQ(s.value(), 7.0f);
  s.setValue(7.2f);
  EXPECT_EQ(changes.size(), 4u) << "7.2 rounds to the same whole value: no second notification";
  s.setValue(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(s.value(), 1.0f) << "not a number falls to the minimum";
  // 30 fits the range 1 to 50. Lowering maxValue afterwards must show in value() without another
  // set call.
  s.setValueWithoutNotify(30);
  s.maxValue = 10;
  EXPECT_FLOAT_EQ(s.value(), 10.0f) << "a narrower range clamps the value it holds";
  // The only whole numbers near 0.2 to 0.7 are 0 and 1, both outside it, so rounding must not have
  // the last word over the range.
  s.minValue = 0.2f;
  s.maxValue = 0.7f;
  s.setValue(0.6f);
  EXPECT_GE(s.value(), 0.2f) << "no whole number in range: still within it";
  EXPECT_LE(s.value(), 0.7f);
}

TEST_F(UiTest, ToggleFlipsOnTapAndGroupsKeepOneOn) {
  auto makeToggle = [&](const char* name, float x) -> Toggle& {
    GameObject& o = box(name, Rect{x, 0, 100, 100});
    o.addComponent<Image>();
    auto& t = o.addComponent<Toggle>();
    GameObject& check = box(o, "Checkmark", Rect{0, 0, 50, 50});
    t.graphic = Ref<Component>(&check.addComponent<Image>());
    return t;
  };
  Toggle& music = makeToggle("Music", 0);
  std::vector<bool> seen;
  music.onValueChanged.addListener([&](bool on) { seen.push_back(on); });
  tap({50, 50});
  EXPECT_FALSE(music.isOn());
  // The toggle shows its state by enabling or disabling its graphic, not by deactivating the
  // object.
  EXPECT_FALSE(music.graphic->enabled()) << "the check mark hides";
  tap({50, 50});
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));

  GameObject& g = world.createObject("Group", root);
  auto& group = g.addComponent<ToggleGroup>();
  Toggle& a = makeToggle("A", 200);
  Toggle& b = makeToggle("B", 400);
  a.group = b.group = Ref<ToggleGroup>(&group);
  // Both toggles start on, which a group does not allow, so one is put out quietly to leave A as
  // the one that is on.
  b.setIsOnWithoutNotify(false);
  tap({450, 50});
  EXPECT_TRUE(b.isOn());
  EXPECT_FALSE(a.isOn()) << "turning one on turns the other off";
  tap({450, 50});
  EXPECT_TRUE(b.isOn()) << "the one that is on stays on without switch-off";
  // With switch-off allowed, tapping the toggle that is on may leave the group with none on.
  group.allowSwitchOff = true;
  tap({450, 50});
  EXPECT_FALSE(b.isOn());
}

// One typing scenario: the field's settings, the raw keystrokes and the text that should remain. A
// limit of 0 means no limit, and "\b" in typed stands for a backspace.
struct FieldCase {
  const char* name;
  InputField::ContentType type;
  int limit;
  std::string typed;
  std::string expected;
};

// In the first row the letter is dropped before the limit counts, so "12a34567" gives six digits,
// "123456", and the 7 is refused.
const FieldCase kFieldCases[] = {
    {"six-digit room code", InputField::ContentType::IntegerNumber, 6, "12a34567", "123456"},
    {"minus only first", InputField::ContentType::IntegerNumber, 0, "-1-2", "-12"},
    {"alphanumeric name", InputField::ContentType::Alphanumeric, 0, "Bear_01 é!", "Bear01"},
    {"limit counts characters, not bytes", InputField::ContentType::Standard, 3, "ééééé", "ééé"},
    {"backspace takes a whole character", InputField::ContentType::Standard, 0, "ab\xC3\xA9\b\bc", "ac"},
    {"control characters are refused", InputField::ContentType::Standard, 0, "a\tb", "ab"},
};

TEST_F(UiTest, InputFieldFiltersTypedTextByContentAndLimit) {
  GameObject& o = box("CodeRoom", Rect{0, 0, 300, 60});
  o.addComponent<Image>();
  auto& field = o.addComponent<InputField>();
  for (const auto& c : kFieldCases) {
    SCOPED_TRACE(c.name);
    field.contentType = c.type;
    field.characterLimit = c.limit;
    // The field is shared by the rows, so leftovers from the last one would be kept in front of
    // the new text.
    field.text.clear();
    tap({10, 10});
    ASSERT_TRUE(field.isFocused());
    events->typeText(c.typed);
    frame();
    EXPECT_EQ(field.text, c.expected);
    field.setText(c.typed);
    // A backspace edits only when typed, so rows containing one are not compared after setText.
    if (c.typed.find('\b') == std::string::npos) {
      EXPECT_EQ(field.text, c.expected) << "set text filters alike";
    }
    // Ends focus so that the next row's tap starts a fresh edit under its own type and limit.
    events->endEdit();
  }
}

TEST_F(UiTest, PasswordFieldNeverShowsOrReportsItsText) {
  GameObject& o = box("Password", Rect{0, 0, 300, 60});
  o.addComponent<Image>();
  auto& field = o.addComponent<InputField>();
  field.contentType = InputField::ContentType::Password;
  GameObject& shownObject = box("Shown", Rect{0, 0, 300, 60});
  auto& shown = shownObject.addComponent<Text>();
  field.textComponent = Ref<Text>(&shown);
  field.setText("hunter22");
  frame();
  EXPECT_EQ(field.text, "hunter22");
  EXPECT_EQ(shown.text.find("hunter"), std::string::npos);
  // The fallback contains the password itself, so a probe that returns no text fails here instead
  // of passing unnoticed.
  EXPECT_EQ(uiText(o).value_or("hunter22").find("hunter"), std::string::npos);
  // Code that lists fields by reflection would otherwise leak the password even though the screen
  // hides it.
  const Value listed = field.typeInfo().field("text")->get(field);
  EXPECT_EQ(std::get<std::string>(listed).find("hunter"), std::string::npos) << "reflection lists dots";
}

TEST_F(UiTest, InputFieldEditEndsOnReturnOrAPressElsewhere) {
  GameObject& o = box("Name", Rect{0, 0, 300, 60});
  o.addComponent<Image>();
  auto& field = o.addComponent<InputField>();
  GameObject& shown = box(o, "Text", Rect{0, 0, 300, 60});
  field.textComponent = Ref<Text>(&shown.addComponent<Text>());
  std::vector<std::string> ended;
  field.onEndEdit.addListener([&](const std::string& t) { ended.push_back(t); });

  events->typeText("lost");
  frame();
  EXPECT_EQ(field.text, "") << "nothing is focused yet";
  tap({10, 10});
  events->typeText("bear");
  frame();
  EXPECT_EQ(shown.getComponent<Text>()->text, "bear") << "the text component shows it";
  world.input().queueKeyDown(Key::Return);
  frame();
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(ended, std::vector<std::string>{"bear"});

  tap({10, 10});
  // Focusing again keeps "bear", so the typed s is appended; the line break ends the edit and is
  // not stored.
  events->typeText("s\n");
  frame();
  EXPECT_EQ(ended.back(), "bears") << "a typed line break ends the edit too";

  tap({10, 10});
  tap({500, 900});  // empty space
  EXPECT_FALSE(field.isFocused());
  // The third edit changed no text, yet ending it still notifies.
  EXPECT_EQ(ended.size(), 3u);

  field.interactable = false;
  tap({10, 10});
  EXPECT_FALSE(field.isFocused()) << "a field that is not interactable takes no focus";
}

// Out-of-range amounts are clamped, infinity counts as full, and NaN, which plain comparisons let
// through, becomes empty.
TEST(ImageFill, AmountStaysWithinZeroAndOne) {
  struct Case {
    float in, out;
  } cases[] = {{-1.0f, 0.0f},
               {0.25f, 0.25f},
               {2.0f, 1.0f},
               {std::numeric_limits<float>::quiet_NaN(), 0.0f},
               {std::numeric_limits<float>::infinity(), 1.0f}};
  World w;
  auto& image = w.createObject("SpeedBar").addComponent<Image>();
  for (const auto& c : cases) {
    image.setFillAmount(c.in);
    EXPECT_FLOAT_EQ(image.fillAmount(), c.out) << c.in;
    EXPECT_FLOAT_EQ(*uiFill(image.gameObject()), c.out);
  }
}

}  // namespace
}  // namespace tb::test
