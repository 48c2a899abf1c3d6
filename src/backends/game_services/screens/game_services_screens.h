#pragma once
// The game-services platform's own screens, drawn in the game's interface: sign-in (name and
// password, or a new account), the leaderboard and the achievements. Each opens as an overlay
// canvas above the game that survives scene changes, and is removed when it closes.
//
//   GameServicesScreens screens(world, gameServices);           // installs the screen handler
//   httpGameServices.setSignInPrompt(screens.signInPrompt());   // authenticate() may ask
//
// Main thread only. It must not outlive the world or the services; destroying it removes its
// canvas and its screen handler.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/object_ref.h"
#include "platform/services/game_services.h"
#include "platform/services/guarded_poster.h"

namespace tb {

class World;
class GameObject;
class InputField;
class Text;
class Button;

class GameServicesScreens {
 public:
  enum class Screen { SignIn, Leaderboard, Achievements };

  static constexpr const char* kRootName = "GameServicesScreens";
  // Above every canvas of the game.
  static constexpr int kSortOrder = 1000;
  static constexpr int kLeaderboardRows = 25;

  GameServicesScreens(World& world, GameServices& services);
  ~GameServicesScreens();
  GameServicesScreens(const GameServicesScreens&) = delete;
  GameServicesScreens& operator=(const GameServicesScreens&) = delete;

  // Replace the screen on show; ignored while the sign-in screen waits for the player.
  void showLeaderboard();
  void showAchievements();
  // `done` gets true once the player signed in or created an account, false when they cancel.
  // Called again while the screen is open, it waits for the same answer.
  void showSignIn(AuthenticateCallback done);
  // For HttpGameServices::setSignInPrompt: shows the sign-in screen while this object lives,
  // and answers false once it is gone.
  std::function<void(AuthenticateCallback)> signInPrompt();

  // Closes the screen on show; an open sign-in screen answers false.
  void close();
  std::optional<Screen> screen() const;
  // The overlay canvas while a screen is open.
  GameObject* root() const { return root_.get(); }

 private:
  // Opens a fresh overlay for `screen` and returns its panel: centred at that size, or the
  // screen's full height when the width is 0.
  GameObject& open(Screen screen, float width, float height);
  // A full-screen panel with its title and CLOSE button.
  GameObject& listPanel(Screen screen, const std::string& title);
  void removeOverlay();
  void setStatus(const std::string& text, bool error);
  // Wraps a listener or a service callback so it does nothing once this object is gone or the
  // screen it was made for has closed.
  template <class F>
  auto whileOpen(F action);

  // Sign-in (sign_in_screen.cpp).
  void buildSignIn();
  void submit(bool create);
  void signInAnswered(const AccountResult& result);
  void setBusy(bool busy);
  // Closes the screen and answers everyone waiting for it.
  void finishSignIn(bool signedIn);

  // Leaderboard (leaderboard_screen.cpp).
  void buildLeaderboard();
  void fillLeaderboard(const LeaderboardPage& page, const std::vector<UserProfile>& users);

  // Achievements (achievements_screen.cpp).
  void buildAchievements();
  void fillAchievements(const std::vector<AchievementState>& achievements);

  World& world_;
  GameServices& services_;
  GuardedPoster guard_;  // the handlers given to the services and widgets do nothing once this goes
  Ref<GameObject> root_;
  std::optional<Screen> screen_;
  int opened_ = 0;  // counts opens, so late answers for a closed screen are dropped

  // Parts of the open screen.
  Ref<Text> status_;
  Ref<GameObject> rows_;
  Ref<Text> summary_;

  // Sign-in state.
  std::vector<AuthenticateCallback> waiting_;
  Ref<InputField> name_;
  Ref<InputField> password_;
  std::vector<Ref<Button>> signInButtons_;
  bool busy_ = false;
};

template <class F>
auto GameServicesScreens::whileOpen(F action) {
  return guard_.guard([this, id = opened_, action = std::move(action)](auto&&... args) {
    if (id == opened_) action(std::forward<decltype(args)>(args)...);
  });
}

}  // namespace tb
