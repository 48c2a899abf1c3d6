/*
 * Walks through the sign-in screen as a player would, over the client and server that LiveScreens
 * sets up. authenticate() opens the screen when no sign-in is stored, fill() types into a field,
 * and submit() presses a button and waits for the outcome. A refused attempt leaves the client's
 * callback unanswered so the player can try again, while success or cancel answers it. That is why
 * the tests check `answer` and `answers` beside the text on the screen.
 */
#include "game_services/screens/live_screens.h"
#include "platform/core/log.h"

namespace tb::test {
namespace {

using Screen = GameServicesScreens::Screen;

// The expected look of a masked password, one bullet for each character. A bullet takes three
// bytes in UTF-8, so it is added as a string and not as a char.
std::string dots(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "\u2022";
  return out;
}

TEST_F(LiveScreens, AuthenticateWithoutAStoredSignInOpensTheSignInScreen) {
  authenticate();
  ASSERT_TRUE(ui.isOpen());
  EXPECT_FALSE(answer.has_value());
  EXPECT_EQ(screens->screen(), Screen::SignIn);
  EXPECT_EQ(ui.text("Panel/SignIn"), "SIGN IN");
  EXPECT_EQ(ui.text("Panel/CreateAccount"), "CREATE ACCOUNT");
  EXPECT_EQ(ui.text("Panel/Cancel"), "CANCEL");
  // The keyboard goes to the name at once.
  EXPECT_TRUE(ui.part("Panel/Name")->getComponent<InputField>()->isFocused());
}

TEST_F(LiveScreens, CancelAnswersNotSignedIn) {
  authenticate();
  ASSERT_TRUE(ui.press("Panel/Cancel"));
  // No frame has run since the press, so the answer comes from within it.
  EXPECT_EQ(answer, false);
  ui.frames();
  EXPECT_FALSE(ui.isOpen());
  EXPECT_FALSE(client->isAuthenticated());
}

TEST_F(LiveScreens, CreatingAnAccountSignsInAndTheNextStartNeedsNoScreen) {
  // Has to exist before the password is typed, so that it sees what is logged from then on.
  LogBook log;
  authenticate();
  fill("Name", "Rosa");
  fill("Password", "correct horse");
  // "correct horse" has 7 + 1 + 5 = 13 characters.
  EXPECT_EQ(ui.text("Panel/Password/Text"), dots(13));
  submit("CreateAccount");

  EXPECT_EQ(answer, true);
  EXPECT_EQ(answers, 1);
  EXPECT_TRUE(client->isAuthenticated());
  EXPECT_EQ(client->userName(), "Rosa");
  ui.frames();
  EXPECT_FALSE(ui.isOpen());
  EXPECT_EQ(log.countContaining("correct horse"), 0);

  // A new start of the game with the same data folder signs in from what was stored.
  connect(url());
  authenticate();
  // authenticate() clears `answer` first, so this true comes from the new client and not from the
  // sign-in above.
  EXPECT_EQ(answer, true);
  EXPECT_FALSE(ui.isOpen());
}

TEST_F(LiveScreens, SignInWithAnExistingAccount) {
  // Registers at the server without going through `client`, which therefore has nothing stored and
  // still opens the screen.
  registerPlayer("Rosa", "correct horse");
  authenticate();
  fill("Name", "Rosa\n");  // Return moves on to the password
  ASSERT_TRUE(ui.part("Panel/Password")->getComponent<InputField>()->isFocused());
  ui.type("correct horse");
  submit("SignIn");
  EXPECT_EQ(answer, true);
  EXPECT_EQ(client->userName(), "Rosa");
}

// One refused attempt: what is typed, the button's name below Panel, and the status line expected.
// An empty name or password leaves that field untouched. The label becomes part of the test's
// name, so it must be unique and made of letters, digits or underscores.
struct Refusal {
  const char* label;
  const char* name;
  const char* password;
  const char* button;
  const char* status;
};

class SignInRefused : public LiveScreens, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SignInRefused, ShowsWhyAndKeepsTheScreenOpen) {
  const Refusal& c = GetParam();
  // Gives the wrong-password and name-taken cases an account to run into.
  registerPlayer("Rosa", "correct horse");
  authenticate();
  if (*c.name) fill("Name", c.name);
  if (*c.password) fill("Password", c.password);
  // Returns once the buttons work again, so the status read below is the refusal and not the text
  // shown while waiting.
  submit(c.button);

  ASSERT_TRUE(ui.isOpen());
  EXPECT_EQ(ui.text("Panel/Status"), c.status);
  EXPECT_FALSE(answer.has_value());
  EXPECT_FALSE(client->isAuthenticated());
  // The password is gone from the field; the name stays for the next try.
  EXPECT_EQ(ui.part("Panel/Password")->getComponent<InputField>()->text, "");
  EXPECT_EQ(ui.text("Panel/Password/Text"), "");
  EXPECT_EQ(ui.part("Panel/Name")->getComponent<InputField>()->text, c.name);
  EXPECT_FALSE(isBusy());
}

// A wrong password and an unknown name expect the same text, so the screen does not tell which
// names exist.
INSTANTIATE_TEST_SUITE_P(
    Cases, SignInRefused,
    ::testing::Values(Refusal{"WrongPassword", "Rosa", "wrong horse", "SignIn", "wrong name or password"},
                      Refusal{"UnknownName", "Nobody", "correct horse", "SignIn", "wrong name or password"},
                      Refusal{"NameTaken", "Rosa", "another horse", "CreateAccount", "name taken"},
                      Refusal{"ShortPassword", "Newbie", "short", "CreateAccount",
                              "the password must have at least 8 characters"},
                      Refusal{"NothingTyped", "", "", "SignIn", "enter your name and password"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.label); });

TEST_F(LiveScreens, AnUnreachableServerSaysSo) {
  // The address of a server that is then stopped, so the new client is sent to a place where
  // nothing answers.
  const std::string closed = url();
  server_->stop();
  connect(closed);
  authenticate();
  ASSERT_TRUE(ui.isOpen());
  fill("Name", "Rosa");
  fill("Password", "correct horse");
  submit("SignIn");
  EXPECT_EQ(ui.text("Panel/Status"), "server unreachable");

  ASSERT_TRUE(ui.press("Panel/Cancel"));
  EXPECT_EQ(answer, false);
}

TEST_F(LiveScreens, WhileARequestIsOutTheButtonsWait) {
  authenticate();
  fill("Name", "Rosa");
  fill("Password", "correct horse");
  ASSERT_TRUE(ui.press("Panel/CreateAccount"));
  // The answer comes through the main-thread queue, so nothing has arrived yet.
  EXPECT_EQ(ui.text("Panel/Status"), "Creating your account...");
  // Cancel is held back as well, so the player cannot leave while the account is being created.
  EXPECT_FALSE(ui.press("Panel/Cancel"));
  EXPECT_FALSE(ui.press("Panel/SignIn"));
  ASSERT_TRUE(ui.until([&] { return answer.has_value(); }));
  EXPECT_EQ(answer, true);
  EXPECT_EQ(answers, 1);
}

TEST_F(LiveScreens, SeveralAuthenticateCallsShareOneScreenAndOneAnswer) {
  authenticate();
  std::optional<bool> second;
  client->authenticate([&](bool signedIn) { second = signedIn; });
  // By now whatever the second call requested has finished, so a second overlay would have had its
  // chance to appear.
  ASSERT_TRUE(ui.until([&] { return client->pendingRequests() == 0; }));
  ui.frames(2);
  int overlays = 0;
  ui.world.forEachObject([&](GameObject& o) { overlays += o.name() == GameServicesScreens::kRootName; });
  EXPECT_EQ(overlays, 1);

  ASSERT_TRUE(ui.press("Panel/Cancel"));
  EXPECT_EQ(answer, false);
  // One cancel answers both callers, and the first callback still runs just once.
  EXPECT_EQ(second, false);
  EXPECT_EQ(answers, 1);
}

}  // namespace
}  // namespace tb::test
