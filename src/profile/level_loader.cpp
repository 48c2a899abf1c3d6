/*
 * Changes scenes by build index along two paths. The menu steps choose an index and hand it to
 * LevelLoad(), which loads in the background while a routine updates the progress image.
 * loadLevel() instead saves first, waits, and then switches directly. The tutor flag in the
 * profile helps decide between tutorial and main menu on both paths.
 */
#include "profile/level_loader.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/services/cloud_save.h"
#include "platform/services/linked_service.h"
#include "platform/ui/image.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"

namespace tb {

void levelLoader::reflect(Reflector<levelLoader>& r) {
  r.field("maxloadprog", &levelLoader::maxloadprog)
      .field("nextOnStart", &levelLoader::nextOnStart)
      .reference("loadingScreen", &levelLoader::loadingScreen)
      .op("LevelLoad", &levelLoader::LevelLoad)
      .op("nextlevel", &levelLoader::nextlevel)
      .op("prevLevel", &levelLoader::prevLevel)
      .op("MainMenu", &levelLoader::MainMenu)
      .op("StartMenu", &levelLoader::StartMenu)
      .op("loadTutorial", &levelLoader::loadTutorial)
      .op("loadLevel", &levelLoader::loadLevel);
}

int levelLoader::current() const { return world().activeScene().buildIndex; }

void levelLoader::start() {
  if (nextOnStart) nextlevel();
}

void levelLoader::LevelLoad(int index) {
  std::shared_ptr<AsyncOperation> operation = world().loadSceneAsync(index);
  if (!operation) return;
  if (GameObject* screen = loadingScreen.get()) screen->setActive(true);
  startRoutine(showProgress(std::move(operation)));
}

// Holding the shared pointer keeps the operation alive across frames. The image empties as loading
// advances: with maxloadprog 0.9, progress 0.45 leaves it half full and 0.9 leaves it empty.
Routine levelLoader::showProgress(std::shared_ptr<AsyncOperation> operation) {
  while (!operation->isDone) {
    if (Image* fill = fillImage.get())
      fill->setFillAmount(1.0f - std::clamp(operation->progress / maxloadprog, 0.0f, 1.0f));
    co_await nextFrame();
  }
}

void levelLoader::nextlevel() {
  const Profile p = Profile::current(world());
  const int from = current();
  if (from == kStart) {
    // The key's presence decides here, not its value, unlike the check in changeAfterSaving().
    LevelLoad(p.hasKey(keys::tutor) ? kMainMenu : kTutorial);
  } else if (from == kTutorial) {
    p.setInt(keys::tutor, 1);
    p.flush();
    LevelLoad(kMainMenu);
  } else {
    LevelLoad(from + 1);
  }
}

// Build index 2 steps back to 0, passing over the tutorial at 1; other scenes go back by one.
void levelLoader::prevLevel() { LevelLoad(current() == kMainMenu ? kStart : current() - 1); }
void levelLoader::MainMenu() { LevelLoad(kMainMenu); }
void levelLoader::StartMenu() { LevelLoad(kStart); }

void levelLoader::loadTutorial() {
  const Profile p = Profile::current(world());
  for (std::string_view flag : {keys::firstHitCross, keys::firstRun, keys::firstTape, keys::firstJump, keys::tutor})
    p.setInt(flag, 0);
  p.flush();
  LevelLoad(kTutorial);
}

void levelLoader::loadLevel(int index) {
  if (Animator* a = Anim.get()) a->setTrigger("start");
  if (CloudSave* save = linkedService<CloudSave>(world())) save->SaveDataAll();
  Profile::current(world()).flush();
  startRoutine(changeAfterSaving(index));
}

Routine levelLoader::changeAfterSaving(int index) {
  co_await waitSeconds(1.0f);
  // A finished tutorial is not replayed this way: a request for it ends in the main menu.
  if (index == kTutorial && Profile::current(world()).getInt(keys::tutor) != 0) index = kMainMenu;
  world().loadScene(index);
}

}  // namespace tb
