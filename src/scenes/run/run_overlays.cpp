// The two pictures of a new player's first run scene: how to step, then how to jump. They lie
// over the screen without taking its taps, so the player can start at once.
#include "platform/core/world.h"
#include "platform/fx/audio_clip.h"
#include "platform/fx/audio_source.h"
#include "scenes/common/ui_kit.h"
#include "scenes/run/run_parts.h"
#include "scenes/run/run_tuning.h"
#include "tutorial/tutorial_script_on_scene.h"

namespace tb::scenes::run {

namespace {

const Colour kCard{0.10f, 0.12f, 0.20f, 0.82f};

// The card is anchored to the canvas centre and sits 40 above it, while its children are placed
// from its top left corner. The title ends at -110 and the text starts at -345; callers put their
// drawing in between, around -230.
GameObject& picture(GameObject& canvas, const char* name, const char* title, const char* text) {
  GameObject& card = ui::image(
      canvas, {.name = name, .at = {0.0f, 40.0f}, .size = {640.0f, 520.0f}, .anchor = {0.5f, 0.5f}, .colour = kCard});
  ui::label(card, {.name = "Title",
                   .text = title,
                   .at = {320.0f, -70.0f},
                   .size = {600.0f, 80.0f},
                   .fontSize = 50,
                   .colour = ui::kButton});
  ui::label(card, {.name = "Text", .text = text, .at = {320.0f, -420.0f}, .size = {580.0f, 150.0f}, .fontSize = 36});
  return card;
}

}  // namespace

void buildTutorialOverlays(World& world, GameObject& canvas) {
  GameObject& step =
      picture(canvas, "Tut1", "TAP LEFT, TAP RIGHT", "One foot at a time, in rhythm.\nFaster taps, faster bear!");
  // One pass for each foot: the fingers stand at 170 and 470, 150 either side of the card's middle
  // at 320.
  for (const bool left : {true, false}) {
    GameObject& finger = ui::image(step, {.name = left ? "FingerLeft" : "FingerRight",
                                          .at = {left ? 170.0f : 470.0f, -230.0f},
                                          .size = {150.0f, 150.0f},
                                          .sprite = "finger"});
    // Placed from the finger's own corner: 75 is half its width, and the positive y puts the
    // arrow's centre above its top edge.
    ui::image(finger, {.name = "Arrow",
                       .at = {75.0f, 40.0f},
                       .size = {90.0f, 90.0f},
                       .sprite = left ? "arrowLeft" : "arrowRight",
                       .colour = left ? Colour{0.32f, 0.70f, 1.0f, 1.0f} : Colour{1.0f, 0.55f, 0.30f, 1.0f}});
  }
  GameObject& jump =
      picture(canvas, "Tut2", "PRESS TO JUMP", "When buttons pop up, press them all\nbefore the rings fill!");
  ui::image(jump, {.name = "Prompt",
                   .at = {320.0f, -230.0f},
                   .size = {170.0f, 170.0f},
                   .sprite = "circle",
                   .colour = {1.0f, 1.0f, 1.0f, 0.85f}});

  // The component lives on an object of its own, so switching either picture off doesn't switch
  // off the script that runs them.
  GameObject& holder = world.createObject("TutorialOverlays");
  auto& audio = holder.addComponent<AudioSource>();
  audio.playOnAwake = false;
  auto& overlays = holder.addComponent<tutorialScriptOnScene>();
  overlays.Tut1 = step.ref();
  overlays.Tut2 = jump.ref();
  overlays.audioSource = Ref<AudioSource>(&audio);
  // Made on the first build and shared by later ones, so reloading the scene creates no second
  // clip.
  static const AudioClipRef cling = [] {
    AudioClip clip;
    clip.name = "cling";
    clip.length = kShortClip;
    return std::make_shared<const AudioClip>(std::move(clip));
  }();
  overlays.cling = cling;
}

}  // namespace tb::scenes::run
