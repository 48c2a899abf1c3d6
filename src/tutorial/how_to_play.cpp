#include "tutorial/how_to_play.h"

#include "platform/core/game_object.h"

namespace tb {

void HowToPlay::showTut(int Index) {
  for (std::size_t i = 0; i < TutImage.size(); ++i)
    if (GameObject* page = TutImage[i].get()) page->setActive(static_cast<int>(i) == Index);
  // At once as well as every frame, so two presses within one frame walk two pages.
  noteShownPage();
}

void HowToPlay::showNext() {
  if (showedindex < static_cast<int>(TutImage.size())) showTut(showedindex + 1);
}

void HowToPlay::showPrev() {
  if (showedindex > 0) showTut(showedindex - 1);
}

int HowToPlay::shownPage() const {
  int shown = -1;
  for (std::size_t i = 0; i < TutImage.size(); ++i)
    if (const GameObject* page = TutImage[i].get(); page && page->activeSelf()) shown = static_cast<int>(i);
  return shown;
}

void HowToPlay::noteShownPage() {
  if (const int shown = shownPage(); shown >= 0) showedindex = shown;
}

}  // namespace tb
