// The sign-in screen: name and password, SIGN IN or CREATE ACCOUNT, and CANCEL.
#include "backends/game_services/screens/game_services_screens.h"
#include "backends/game_services/screens/screen_texts.h"
#include "backends/game_services/screens/screen_widgets.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace tb {

using namespace screens;

namespace {

constexpr float kPanelWidth = 640.0f;
// Room for the whole stack: CREATE ACCOUNT ends at 756 + 100 = 856 from the top, and CANCEL starts
// at 1010 - 40 - 90 = 880.
constexpr float kPanelHeight = 1010.0f;
constexpr float kFieldInset = 40.0f;

// Strips spaces only, not tabs, and leaves inner spaces alone. Text made of spaces alone becomes
// empty, which submit() then rejects.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  // For "  Ann " the first letter is at 2 and the last at 4, so 4 - 2 + 1 = 3 characters are kept.
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The text sits at the bottom of a 40-unit band. A `top` 46 above the field's leaves a gap of 6:
// 226 + 40 = 266, and the name field starts at 272.
void caption(GameObject& panel, const std::string& name, const std::string& text, float top) {
  placeFromTop(label(panel, name, text, 28, TextAnchor::LowerLeft, palette::kMuted).gameObject(), top, 40.0f,
               kFieldInset + 8.0f, kFieldInset);
}

}  // namespace

// open() removes the previous overlay but leaves `waiting_` alone, so the callback that
// showSignIn() has just queued survives. It also has to run before whileOpen(), which records the
// new `opened_` count.
void GameServicesScreens::buildSignIn() {
  GameObject& panel = open(Screen::SignIn, kPanelWidth, kPanelHeight);
  placeFromTop(label(panel, "Title", "Sign in", 54, TextAnchor::MiddleCenter).gameObject(), 36.0f, 80.0f);
  Text& hint =
      label(panel, "Hint", "Sign in to post your runs, unlock achievements and keep your progress in the cloud.", 28,
            TextAnchor::MiddleCenter, palette::kMuted);
  hint.bestFit = true;
  hint.minSize = 20;
  hint.maxSize = 28;
  placeFromTop(hint.gameObject(), 120.0f, 96.0f, kFieldInset, kFieldInset);

  caption(panel, "NameLabel", "Name", 226.0f);
  FieldParts name = inputField(panel, "Name", "Your player name", 24, false);
  placeFromTop(name.field.gameObject(), 272.0f, 92.0f, kFieldInset, kFieldInset);
  caption(panel, "PasswordLabel", "Password", 388.0f);
  FieldParts password = inputField(panel, "Password", "At least 8 characters", 128, true);
  placeFromTop(password.field.gameObject(), 434.0f, 92.0f, kFieldInset, kFieldInset);

  Text& status = label(panel, "Status", "", 30, TextAnchor::MiddleCenter, palette::kError);
  placeFromTop(status.gameObject(), 540.0f, 84.0f, kFieldInset, kFieldInset);

  Button& signIn = button(panel, "SignIn", "SIGN IN", palette::kPrimary, whileOpen([this] { submit(false); }));
  placeFromTop(signIn.gameObject(), 636.0f, 100.0f, 60.0f, 60.0f);
  Button& create =
      button(panel, "CreateAccount", "CREATE ACCOUNT", palette::kSecondary, whileOpen([this] { submit(true); }));
  placeFromTop(create.gameObject(), 756.0f, 100.0f, 60.0f, 60.0f);
  Button& cancel = button(panel, "Cancel", "CANCEL", palette::kQuiet, whileOpen([this] { close(); }));
  placeFromBottom(cancel.gameObject(), 40.0f, 320.0f, 90.0f);

  name_ = Ref<InputField>(&name.field);
  password_ = Ref<InputField>(&password.field);
  status_ = Ref<Text>(&status);
  // CANCEL is included, so the player cannot leave the screen with it while a request is under
  // way.
  signInButtons_ = {Ref<Button>(&signIn), Ref<Button>(&create), Ref<Button>(&cancel)};

  // Return in the name field moves on to the password.
  EventSystem* events = world_.system<EventSystem>();
  name.field.onEndEdit.addListener(whileOpen([this, events](const std::string&) {
    InputField* next = password_.get();
    if (events && next && next->text.empty()) events->focus(next);
  }));
  if (events) events->focus(&name.field);
}

// Handles both buttons; `create` only selects the service call and the progress line. Empty input
// is refused here, and further rules on names and passwords are left to the service, whose message
// signInFailure() can show.
void GameServicesScreens::submit(bool create) {
  InputField* nameField = name_.get();
  InputField* passwordField = password_.get();
  // `busy_` stops a second request while one is pending, and the Refs are empty once the overlay
  // is gone.
  if (busy_ || !nameField || !passwordField) return;
  // Only the name is trimmed; spaces in a password are kept as typed.
  const std::string name = trimmed(nameField->text);
  // Out of the field at once: it is never kept past this request, nor shown again.
  const std::string password = passwordField->text;
  // Happens before the empty check, so a player who forgot the name has to type the password
  // again.
  passwordField->setText("");
  if (name.empty() || password.empty()) return setStatus("enter your name and password", true);

  // Must come before the service call: if the answer arrived during the call, setting busy
  // afterwards would leave the form locked.
  setBusy(true);
  setStatus(create ? "Creating your account..." : "Signing in...", false);
  // If the screen is closed or replaced before the answer, `opened_` has moved on and the answer
  // is dropped.
  auto answered = whileOpen([this](const AccountResult& result) { signInAnswered(result); });
  if (create)
    services_.registerAccount(name, password, answered);
  else
    services_.signIn(name, password, answered);
}

void GameServicesScreens::signInAnswered(const AccountResult& result) {
  // finishSignIn() removes the overlay and runs the waiting callbacks, which may open another
  // screen, so nothing here may touch the form afterwards.
  if (succeeded(result.status)) return finishSignIn(true);
  // Logs the status and code only, leaving out the name, the password and the server's message.
  tb::logWarning("game services: sign-in refused (" + std::string(toString(result.status)) +
                 (result.code.empty() ? "" : ", " + result.code) + ")");
  // The form opens again with the name still filled in and the password empty, and the callbacks
  // keep waiting for another try or a cancel.
  setBusy(false);
  setStatus(signInFailure(result), true);
}

// Locks or unlocks the buttons and both fields together with the flag. removeOverlay() resets the
// flag directly, since by then there are no widgets left to unlock.
void GameServicesScreens::setBusy(bool busy) {
  busy_ = busy;
  for (const auto& b : signInButtons_)
    if (Button* button = b.get()) button->interactable = !busy;
  for (InputField* field : {name_.get(), password_.get()})
    if (field) field->interactable = !busy;
}

}  // namespace tb
