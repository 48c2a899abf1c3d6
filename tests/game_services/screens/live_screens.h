#pragma once
// The screens over the real client and a real server on loopback, with the sign-in screen as
// the client's sign-in prompt, as the game wires them.
#include <memory>
#include <optional>
#include <string>

#include "backends/game_services/http_game_services.h"
#include "game_services/screens/screens_fixture.h"
#include "game_services/services_fixture.h"

namespace tb::test {

class LiveScreens : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    connect(url());
  }

  // A fresh client and screens against `serverUrl`, keeping their sign-in in `dataDir`.
  void connect(const std::string& serverUrl, const std::filesystem::path& dataDir = {}) {
    screens.reset();
    client.reset();
    GameServicesClientConfig config;
    config.serverUrl = serverUrl;
    config.dataDir = dataDir.empty() ? dir_.path() / "client" : dataDir;
    config.credentialScope = "test";
    config.connectTimeout = std::chrono::milliseconds(2000);
    client = std::make_unique<HttpGameServices>(config, ui.world.mainThread());
    screens = std::make_unique<GameServicesScreens>(ui.world, *client);
    client->setSignInPrompt(screens->signInPrompt());
  }

  // Starts authenticate and waits until it answered or the sign-in screen opened.
  void authenticate() {
    answer.reset();
    client->authenticate([this](bool signedIn) {
      ++answers;
      answer = signedIn;
    });
    ASSERT_TRUE(ui.until([&] { return answer.has_value() || ui.isOpen(); }));
  }

  // Types into a field after tapping it, as a player does.
  void fill(const std::string& field, const std::string& typed) {
    ui.tap("Panel/" + field);
    ASSERT_TRUE(ui.part("Panel/" + field)->getComponent<InputField>()->isFocused()) << field;
    ui.type(typed);
  }

  // Presses SIGN IN or CREATE ACCOUNT and waits for the status line to answer (or the screen
  // to close).
  void submit(const std::string& button) {
    ASSERT_TRUE(ui.press("Panel/" + button));
    ASSERT_TRUE(ui.until([&] { return !ui.isOpen() || !isBusy(); }));
  }

  bool isBusy() const { return !ui.part("Panel/SignIn")->getComponent<Button>()->interactable; }

  // Declared before the client and the screens, so it outlives both.
  ScreenDriver ui;
  std::unique_ptr<HttpGameServices> client;
  std::unique_ptr<GameServicesScreens> screens;
  std::optional<bool> answer;
  int answers = 0;
};

}  // namespace tb::test
