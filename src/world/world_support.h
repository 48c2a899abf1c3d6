#pragma once
// What the world's components share: the bear and its run controller, the device and camera
// effects, coins, signs shown in front of the camera, the one-time hint panels and the time
// formats of the records.
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/core/object_ref.h"
#include "platform/core/routine.h"

namespace tb {

class World;
class GameObject;
class GameServices;
class RunController;
class TouchControl;
class Profile;
class Collider;

namespace world_support {

// The local bear's run controller (from the world's RunSession), or null.
TouchControl* findBear(const World& world);
// The local bear's run controller of either form.
RunController* findRunner(const World& world);
// The local bear when it owns the collider (the collider's object or an ancestor), or null.
GameObject* playerOf(Collider& collider);
// The local bear's object, or null.
GameObject* localBear(const World& world);
// The main camera (tagged "MainCamera"), or null.
GameObject* mainCamera(const World& world);

// The game services while the player is signed in, else null.
GameServices* signedInServices(const World& world);

void vibrate(const World& world, int milliseconds);
void vibrateDefault(const World& world);
void vibratePop(const World& world);
void shakeCamera(const World& world, float duration, float magnitude);

// Copies a template at a world pose (under `parent` when given) and removes the copy after
// `lifetime` seconds (never when it is 0 or less). Null when there is no template.
GameObject* spawnFor(World& world, const Ref<GameObject>& original, const Vec3& position, const Quat& rotation,
                     GameObject* parent, float lifetime);
// A sign in front of the camera: at (bear x, camera y - 2.5, camera z + 13), turned like the
// bear and attached to it, removed after `lifetime` seconds.
GameObject* showSignBeforeCamera(World& world, const Ref<GameObject>& sign, GameObject& bear, float lifetime);

// Adds coins to the current player, shows the new amount on the run controller's counter and
// returns it. The pop-up (when given) shows `popupText`.
int payCoins(World& world, TouchControl& control, int amount, const std::string& popupText);

// The interface root "Canvas", or null.
GameObject* canvas(const World& world);
// The coin pop-up "Canvas/flyCoin" of the run screen, or null.
GameObject* coinPopup(const World& world);

// Sets the text of an interface Text or a 3D label on the object or its first child that has one.
void setLabel(GameObject* object, const std::string& text);

// The one-time hint: after 0.5 s a blocking layer for 1.5 s, then the hint panel with its number,
// text and icon on the canvas, through the hint board: a hint already open or waiting is not asked
// for twice, and while another panel is open this one waits for its turn. `shown` (may be null)
// receives the panel when it opened at once.
Routine showHint(World& world, Ref<GameObject> touchBlock, Ref<GameObject> panel, int number, std::string text,
                 std::string icon, Ref<GameObject>* shown);

// "hh:mm:ss" of whole seconds, with "d." in front from 24 hours on: the records table.
std::string formatTimeSpan(float seconds);
// A record in the records table: "-" for none (0), else its time span.
std::string recordLabel(float seconds);
// "hh:mm:ss" with hours not wrapped: the run timer.
std::string formatRunTimer(float seconds);

// Metres rounded up, the way milestones and coin values read the run distance.
int ceilMetres(float distance);
// Rounded to the nearest integer, halves away from zero.
int roundToInt(float value);

// The topmost ancestor of an object (itself when it has no parent).
GameObject& topmost(GameObject& object);

}  // namespace world_support
}  // namespace tb
