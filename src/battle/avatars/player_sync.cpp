/*
 * Keeps one set of fields in step between the owner's client and the others, with update()
 * choosing the direction by ownership. The owner fills the fields from the local run and writes
 * them to the NetView's stream. Elsewhere readStream() fills the same fields from that stream, and
 * the pose, outfit, visibility and animation are then worked out from them. start() must run
 * before the first update(), since it binds the replay that remote avatars play through.
 */
#include "battle/avatars/player_sync.h"

#include <charconv>
#include <cmath>

#include "battle/net/net_math.h"
#include "battle/net/net_view.h"
#include "battle/protocol/battle_protocol.h"
#include "battle/protocol/battle_streams.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_label_3d.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "run/run_session.h"
#include "run/touch_control.h"
#include "shop/player_equipment.h"

namespace tb {

namespace {

float flag(bool on) { return on ? 1.0f : 0.0f; }

// The float's default text form: the shortest that reads back the same.
std::string floatText(float value) {
  // 32 characters are ample for the shortest form of any float, so the error branch is just a
  // fallback.
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc()) return "0";
  std::string s(buffer, end);
  // Negative zero is folded into "0" so that a change of sign alone doesn't look like a new value
  // to writeOwnState(), which compares these texts.
  return s == "-0" ? "0" : s;
}

}  // namespace

void PlayerSync::reflect(Reflector<PlayerSync>& r) {
  r.field("right", &PlayerSync::right)
      .field("left", &PlayerSync::left)
      .field("run", &PlayerSync::run)
      .field("die", &PlayerSync::die)
      .field("supersonic", &PlayerSync::supersonic)
      .field("score", &PlayerSync::score)
      .field("Hat", &PlayerSync::Hat)
      .field("Foot", &PlayerSync::Foot)
      .field("Back", &PlayerSync::Back)
      .field("dieLoc", &PlayerSync::dieLoc)
      .field("latestPos", &PlayerSync::latestPos)
      .field("username", &PlayerSync::username)
      .field("skin", &PlayerSync::skin)
      .field("tired", &PlayerSync::tired)
      .field("speed", &PlayerSync::speed)
      .field("shown", &PlayerSync::shown);
}

// An avatar without a NetView counts as not ours, so it takes the remote path.
bool PlayerSync::mine() const {
  const NetView* view = NetView::of(gameObject());
  return view && view->isMine;
}

// On other clients the parts meant for the owner are switched off and the bear joins the run
// session. joined_ remembers that, so onDestroy() leaves the session only for a bear that entered
// it.
void PlayerSync::start() {
  replay_.bind(gameObject());
  if (mine()) return;
  switchOffLocalParts(localScripts, localObjects);
  if (RunSession* session = RunSession::of(world())) {
    session->join(gameObject());
    joined_ = true;
  }
}

void PlayerSync::onDestroy() {
  if (!joined_) return;
  if (RunSession* session = RunSession::of(world())) session->leave(gameObject());
}

void PlayerSync::update() {
  const RunSession* session = RunSession::of(world());
  TouchControl* local = session ? session->local() : nullptr;
  if (mine()) {
    if (GameObject* label = gameObject().find("PlayerName")) label->setActive(false);
    // With no local run there is nothing to copy, so nothing is streamed in that frame.
    if (local) writeOwnState(*local);
    return;
  }
  // The order matters: the newest stream has to be in the fields before the pose, the clothes and
  // the replay use them.
  readStream();
  pose_.follow(transform(), time().deltaTime, time().time);
  dress();
  showRemote(local);
  // Replayed every frame, not just when a stream arrives; the fields hold their last values in
  // between. A step at speed 35 emits 50 dust particles per second, one at speed 10 emits 20.
  replay_.apply({right, left, breek, run, die, supersonic, idle, tired, sit, ready, diePos, getUp, speed},
                time().deltaTime, {20.0f, 50.0f});
}

void PlayerSync::writeOwnState(TouchControl& local) {
  const Animator* a = local.anim.live();
  // Each flag asks whether layer 0 of the local bear's animator is in that state; without an
  // animator they all become 0.
  const auto state = [a](const char* name) { return flag(a && a->isInState(name, 0)); };
  right = state("WalkSlowR");
  left = state("WalkSlowL");
  breek = state("break");
  run = state("Run");
  die = state("Fall");
  idle = state("Idle");
  sit = state("BearSit");
  ready = state("BearReady");
  diePos = state("DiePose");
  getUp = state("getup");
  const float weight = a ? a->getLayerWeight(1) : 0.0f;
  tired = weight > 0.0f ? weight : 0.0f;
  supersonic = flag(local.Supersonic);
  speed = local.speedContainer;

  // dieLoc is taken in the first frame of a fall and then held: a bear that falls at z 120 and
  // slides to 123 still reports 120. Leaving the fall state re-arms it. The position is the
  // avatar's own, which netMove keeps on the local bear.
  if (die == 1.0f) {
    if (!dieExeOnce) dieLoc = transform().position().z;
    dieExeOnce = true;
  } else {
    dieExeOnce = false;
  }

  const Profile profile = Profile::current(world());
  // Metres are rounded up and never negative: 41.2 gives 42, and a bear behind the start gives 0.
  const int metres = local.distance < 0.0f ? 0 : static_cast<int>(std::ceil(local.distance));
  const int best = profile.userInt(suffix::multiScore);
  // Reaching the stored best makes the current metres the score, and the profile is written only
  // when they differ, not on every frame at the same distance. Below the best, the score is the
  // metres during a race and the best otherwise: with a best of 300 and 42 metres, that is 42 in
  // the race and 300 in the lobby.
  if (metres >= best) {
    if (metres != best) profile.setUserInt(suffix::multiScore, metres);
    score = metres;
  } else {
    score = local.isBattleStart() ? metres : best;
  }
  Hat = profile.userString(suffix::hatUse);
  Foot = profile.userString(suffix::shoesUse);
  Back = profile.userString(suffix::bagUse);
  skin = profile.userInt(suffix::bearMaterial);
  auto* rooms = world().service<RoomsService>();
  const RoomPlayer* me = rooms ? rooms->localPlayer() : nullptr;
  username = localNickName(world());
  latestPos = transform().position();
  latestRot = transform().rotation();

  NetView* view = NetView::of(gameObject());
  // The values are matched by position, so this order must follow AvatarState's own. Two
  // neighbouring floats that trade places would still compile and send the wrong flags.
  battle::AvatarState s{right,
                        left,
                        breek,
                        run,
                        die,
                        supersonic,
                        score,
                        Hat,
                        Foot,
                        Back,
                        dieLoc,
                        toNet(latestPos),
                        toNet(latestRot),
                        username,
                        countPreventDisconected,
                        skin,
                        idle,
                        tired,
                        sit,
                        ready,
                        diePos,
                        getUp,
                        speed};
  // The view needs no check here: update() gets this far only after mine() has found it.
  view->writeStream(battle::encode(s));

  // Published as the properties the player list and the tombstones read.
  std::string scoreText = std::to_string(score), dieText = floatText(dieLoc);
  // Sent only when one of the texts changes. They are remembered only if the call reports success,
  // so a failed one is tried again next frame.
  if (rooms && me && (scoreText != lastScore_ || dieText != lastDieLoc_)) {
    Properties p{{std::string(battle::player_key::Score), scoreText},
                 {std::string(battle::player_key::DieLoc), dieText}};
    if (rooms->setPlayerProperties(me->actorNumber, p)) {
      lastScore_ = std::move(scoreText);
      lastDieLoc_ = std::move(dieText);
    }
  }
}

void PlayerSync::readStream() {
  const NetView* view = NetView::of(gameObject());
  // The stream's count tells whether something new has come; without the check the same state
  // would be handed to pose_ again each frame, with a later time.
  if (!view || view->streamCount() == readCount_) return;
  // Counted before decoding, so a stream that fails to decode isn't tried again every frame.
  readCount_ = view->streamCount();
  const std::optional<battle::AvatarState> s = battle::decodeAvatar(view->stream());
  if (!s) return;  // not an avatar's stream: keep the last good state
  right = s->right, left = s->left, breek = s->breek, run = s->run, die = s->die, supersonic = s->supersonic;
  score = s->score;
  Hat = s->Hat, Foot = s->Foot, Back = s->Back;
  dieLoc = s->dieLoc;
  latestPos = toVec3(s->position);
  latestRot = toQuat(s->rotation);
  username = s->username;
  countPreventDisconected = s->countPreventDisconected;
  skin = s->skin;
  idle = s->idle, tired = s->tired, sit = s->sit, ready = s->ready, diePos = s->diePos, getUp = s->getUp;
  speed = s->speed;
  // Only a fresh stream gives pose_ a new target, stamped with the local arrival time; update()
  // moves the bear towards it through follow() in every frame.
  pose_.receive(latestPos, latestRot, time().time);
}

void PlayerSync::dress() {
  // Worn items go on through the local bear's equipment, with this bear as the one to dress.
  if (Hat != dressedHat_ || Foot != dressedFoot_ || Back != dressedBack_) {
    const RunSession* session = RunSession::of(world());
    GameObject* bear = session ? session->localBear() : nullptr;
    if (auto* equipment = bear ? bear->getComponent<PlayerEquipment>() : nullptr) {
      equipment->UseHat(Hat, gameObject());
      equipment->UseBag(Back, gameObject());
      equipment->UseShoes(Foot, gameObject());
    }
    dressedHat_ = Hat, dressedFoot_ = Foot, dressedBack_ = Back;
  }
  // The index comes from another client, so it is checked against the list: with five materials, 5
  // or -1 leaves the bear as it is. dressedSkin_ starts at -1 so that skin 0 is applied the first
  // time too.
  if (skin != dressedSkin_ && skin >= 0 && skin < static_cast<int>(MaterialSkin.size())) {
    if (GameObject* body = gameObject().find("Cilindro"))
      if (auto* r = body->getComponent<MeshRenderer>()) r->material = MaterialSkin[static_cast<std::size_t>(skin)];
    dressedSkin_ = skin;
  }
  if (GameObject* label = gameObject().find("PlayerName"))
    if (auto* text = label->getComponent<TextLabel3D>()) text->text = username;
}

void PlayerSync::setVisible(bool armature, bool body, bool label) {
  if (GameObject* o = gameObject().find("Armature")) o->setActive(armature);
  if (GameObject* o = gameObject().find("Cilindro"))
    if (auto* r = o->getComponent<MeshRenderer>()) r->setEnabled(body);
  if (GameObject* o = gameObject().find("PlayerName")) o->setActive(label);
}

void PlayerSync::showRemote(const TouchControl* local) {
  const GameObject* bear = local ? &local->gameObject() : nullptr;
  // With no local bear to measure from, every remote bear counts as in sight.
  const bool inSight = !bear || glm::length(bear->transform().position() - transform().position()) <= kSightDistance;
  // Out of sight, all three parts go off; in sight and standing, all come on. A fallen bear loses
  // only its armature here, while its body and name keep whatever state the previous frame left.
  if (!inSight)
    setVisible(false, false, false);
  else if (die == 0.0f)
    setVisible(true, true, true);
  else if (GameObject* o = gameObject().find("Armature"))
    o->setActive(false);
  shown = inSight && die == 0.0f;

  // Outside a battle the other bears only show once they are past the local start.
  const bool inBattle = local && (local->isBattleMode() || local->isBattleStart() || local->isBattleWaiting());
  // This comes last so that it overrides the sight rule. With startKm at 10, a bear at z 11.9 is
  // hidden and one at 12 may show.
  if (local && !inBattle && transform().position().z < local->startKm + 2.0f) {
    setVisible(false, false, false);
    shown = false;
  }
}

}  // namespace tb
