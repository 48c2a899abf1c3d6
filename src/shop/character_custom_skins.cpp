// The bear skins: stepping with the arrows, wearing an owned one, showing the lock and price of
// one the player does not own.
#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "run/widgets.h"
#include "shop/character_custom.h"
#include "shop/skin_unlock.h"

namespace tb {

namespace {

void enableAnimator(GameObject* o, bool enabled) {
  if (auto* a = o ? o->getComponent<Animator>() : nullptr) a->setEnabled(enabled);
}

template <class T>
const T* entry(const std::vector<T>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace

void CharacterCustom::ChangeSkin(int step) {
  const int last = static_cast<int>(typeBear.size()) - 1;
  if (last < 0) return;
  indexMat += step;
  if (indexMat > last) indexMat = 0;
  if (indexMat < 0) indexMat = last;
  setPlayButtons(true);
  if (Animator* a = _anim.get()) a->setTrigger("jump");
  startRoutine(applySkinNextFrame());
}

void CharacterCustom::ChangeSkinDirect(int index) {
  if (index < 0 || index >= static_cast<int>(typeBear.size())) return;
  if (Animator* a = _anim.get()) a->setTrigger("jump");
  indexMat = index;
  startRoutine(applySkinNextFrame());
}

bool CharacterCustom::readUnlock(const std::string& skinName) const {
  const bool known = std::find(typeBear.begin(), typeBear.end(), skinName) != typeBear.end();
  return known && profile().userInt(std::string(suffix::skinPrefix) + skinName) == 1;
}

// The bear hops first; the new fur shows as it lands on the next frame.
Routine CharacterCustom::applySkinNextFrame() {
  co_await nextFrame();
  applySkin();
}

void CharacterCustom::applySkin() {
  const std::string* name = entry(typeBear, indexMat);
  if (!name) return;
  if (const Material* m = entry(material, indexMat))
    if (MeshRenderer* body = skinMesh.get()) body->material = *m;
  widgets::setText(bearName, *name);
  const int* price = entry(PriceBear, indexMat);
  if (GameObject* lock = LockEffectUI.get()) {
    const std::string priceText = price ? std::to_string(*price) : std::string();
    widgets::setText(lock->find("Price/Text"), priceText);
    widgets::setText(lock->find("Price/Shadow"), priceText);
    if (auto* unlock = lock->getComponent<SkinUnlock>()) {
      unlock->SkinName = *name;
      unlock->SkinPrice = price ? *price : 0;
      unlock->SkinIndex = indexMat;
      if (const std::string* d = entry(skinDescription, indexMat)) unlock->SkinDescription = *d;
      if (const std::string* image = entry(skinImage, indexMat)) unlock->SkinsSpite = *image;
    }
  }
  if (readUnlock(*name)) {
    widgets::show(LockEffect, false);
    widgets::show(LockEffectUI, false);
    // Also after a purchase or a stepped-back lock: every play button is usable again.
    setPlayButtons(true);
    const Profile p = profile();
    p.setUserInt(suffix::bearMaterial, indexMat);
    p.flush();
  } else {
    // "_BearMaterial" keeps the last skin owned: leaving now, the bear runs in that one.
    widgets::show(LockEffect, true);
    widgets::show(LockEffectUI, true);
    setPlayButtons(false);
  }
}

void CharacterCustom::setPlayButtons(bool interactable) {
  if (leaving_) return;  // a pressed button stays pressed while the run scene loads
  for (const Ref<GameObject>* button : {&RunButton, &BattleButton, &TrainingButton})
    widgets::setInteractable(*button, interactable);
  GameObject* run = RunButton.get();
  enableAnimator(run, interactable);
  enableAnimator(run ? run->find("Battle") : nullptr, interactable);
}

}  // namespace tb
