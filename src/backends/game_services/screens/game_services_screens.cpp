#include "backends/game_services/screens/game_services_screens.h"

#include "backends/game_services/screens/screen_fit.h"
#include "backends/game_services/screens/screen_widgets.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace tb {

using namespace screens;

GameServicesScreens::GameServicesScreens(World& world, GameServices& services)
    : world_(world), services_(services), guard_(world.mainThread()) {
  services_.setScreenHandler(guard_.guard([this](GameServicesScreen screen) {
    if (screen == GameServicesScreen::Leaderboards)
      showLeaderboard();
    else
      showAchievements();
  }));
}

GameServicesScreens::~GameServicesScreens() {
  services_.setScreenHandler(nullptr);
  // Nobody is left to answer for; the game is shutting this down.
  waiting_.clear();
  removeOverlay();
}

std::optional<GameServicesScreens::Screen> GameServicesScreens::screen() const {
  return root_ ? screen_ : std::nullopt;
}

std::function<void(AuthenticateCallback)> GameServicesScreens::signInPrompt() {
  // Unlike the other handlers, a prompt that outlives the screens still answers: not signed in.
  return [show = guard_.guard([this](AuthenticateCallback& done) {
    showSignIn(std::move(done));
    return true;
  })](AuthenticateCallback done) mutable {
    if (!show(done) && done) done(false);
  };
}

void GameServicesScreens::showLeaderboard() {
  if (screen() == Screen::SignIn) return tb::log("game services: the leaderboard waits until sign-in ends");
  buildLeaderboard();
}

void GameServicesScreens::showAchievements() {
  if (screen() == Screen::SignIn) return tb::log("game services: the achievements wait until sign-in ends");
  buildAchievements();
}

void GameServicesScreens::showSignIn(AuthenticateCallback done) {
  waiting_.push_back(std::move(done));
  if (screen() != Screen::SignIn) buildSignIn();
}

void GameServicesScreens::close() { finishSignIn(false); }

void GameServicesScreens::finishSignIn(bool signedIn) {
  auto waiting = std::move(waiting_);
  waiting_.clear();
  removeOverlay();
  // After the overlay is gone, so an answer may open another screen.
  for (auto& done : waiting)
    if (done) done(signedIn);
}

void GameServicesScreens::removeOverlay() {
  // The typed password goes now rather than with the objects at the end of the frame.
  if (InputField* password = password_.get()) password->text.clear();
  if (GameObject* root = root_.get()) world_.destroy(*root);
  root_.reset();
  screen_.reset();
  status_.reset();
  rows_.reset();
  summary_.reset();
  name_.reset();
  password_.reset();
  signInButtons_.clear();
  busy_ = false;
  ++opened_;
}

GameObject& GameServicesScreens::open(Screen screen, float width, float height) {
  removeOverlay();
  GameObject& root = world_.createObject(kRootName);
  world_.dontDestroyOnLoad(root);
  Canvas& canvas = root.addComponent<Canvas>();
  canvas.sortOrder = kSortOrder;
  root.addComponent<ScreenFit>();
  // Takes every touch, so nothing reaches the game below while a screen is up.
  fillWith(element(root, "Backdrop"), palette::kBackdrop, "rect");
  GameObject& panel = element(root, "Panel");
  fillWith(panel, palette::kPanel);
  // A list takes the reference width less a margin, and the screen's whole height.
  if (width > 0.0f)
    placeCentred(panel, width, height);
  else
    placeCentredColumn(panel, 672.0f, 48.0f, 48.0f);
  root_ = root.ref();
  screen_ = screen;
  return panel;
}

GameObject& GameServicesScreens::listPanel(Screen screen, const std::string& title) {
  GameObject& panel = open(screen, 0.0f, 0.0f);
  placeFromTop(label(panel, "Title", title, 54, TextAnchor::MiddleCenter).gameObject(), 32.0f, 80.0f);
  Button& close = button(panel, "Close", "CLOSE", palette::kSecondary, whileOpen([this] { this->close(); }));
  placeFromBottom(close.gameObject(), 40.0f, 320.0f, 100.0f);
  return panel;
}

void GameServicesScreens::setStatus(const std::string& text, bool error) {
  if (Text* status = status_.get()) {
    status->text = text;
    status->color = error ? palette::kError : palette::kMuted;
  }
}

}  // namespace tb
