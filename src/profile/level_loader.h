#pragma once
// levelLoader: how the game goes from scene to scene. The start scene goes on with nextlevel(),
// to the tutorial the first time and to the main menu after; menus step forwards and back by
// build index; loadLevel() saves first and waits a second for its transition.
#include "platform/core/component.h"

namespace tb {

class Animator;
class Image;
struct AsyncOperation;

class levelLoader : public Behaviour<levelLoader> {
 public:
  static constexpr std::string_view kTypeName = "levelLoader";
  static void reflect(Reflector<levelLoader>& r);

  static constexpr int kStart = 0, kTutorial = 1, kMainMenu = 2;

  Ref<GameObject> loadingScreen;
  Ref<Image> fillImage;
  float maxloadprog = 0.9f;
  Ref<Animator> Anim;
  // Scene data: go on with nextlevel() as soon as the scene starts (the start scene does).
  bool nextOnStart = false;

  void start() override;

  void LevelLoad(int index);
  void nextlevel();
  void prevLevel();
  void MainMenu();
  void StartMenu();
  void loadTutorial();
  void loadLevel(int index);

 private:
  int current() const;
  Routine showProgress(std::shared_ptr<AsyncOperation> operation);
  Routine changeAfterSaving(int index);
};

}  // namespace tb
