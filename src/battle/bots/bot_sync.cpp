/*
 * Carries a bot's state through its network view in both directions. On the client that owns the
 * view, each update copies the runner's fields into this component and writes them, encoded, to
 * the stream. On the others, update decodes new stream data, moves the object towards the received
 * pose, and then feeds skin, name, runner flags and animation replay from the same fields. Those
 * public fields are the hand-over point: writeState fills them on one side, readStream on the
 * other. start binds the replay that update later drives.
 */
#include "battle/bots/bot_sync.h"

#include <cmath>

#include "battle/bots/bot_control.h"
#include "battle/net/net_math.h"
#include "battle/net/net_view.h"
#include "battle/protocol/battle_streams.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_label_3d.h"
#include "run/run_session.h"
#include "run/touch_control.h"

namespace tb {

void BotSync::reflect(Reflector<BotSync>& r) {
  r.field("username", &BotSync::username)
      .field("skin", &BotSync::skin)
      .field("latestPos", &BotSync::latestPos)
      .field("sit", &BotSync::sit)
      .field("ready", &BotSync::ready)
      .field("tired", &BotSync::tired);
}

// An object without a view counts as not owned, so it is treated as a remote bot and writes
// nothing.
bool BotSync::mine() const {
  const NetView* view = NetView::of(gameObject());
  return view && view->isMine;
}

void BotSync::start() {
  replay_.bind(gameObject());
  if (!botCtrl) botCtrl = Ref<BotControl>(getComponent<BotControl>());
  if (mine()) return;
  switchOffLocalParts(localScripts, localObjects);
}

void BotSync::update() {
  BotControl* bot = botCtrl.live();
  if (mine()) {
    if (GameObject* label = gameObject().find("PlayerName")) label->setActive(false);
    if (bot) writeState(*bot);
    return;
  }
  readStream();
  pose_.follow(transform(), time().deltaTime, time().time);
  // An index outside MaterialSkin leaves the current material alone. dressedSkin_ begins at -1, so
  // skin 0 is also applied the first time.
  if (skin != dressedSkin_ && skin >= 0 && skin < static_cast<int>(MaterialSkin.size())) {
    if (auto* body = gameObject().getComponentInChildren<MeshRenderer>(true))
      body->material = MaterialSkin[static_cast<std::size_t>(skin)];
    dressedSkin_ = skin;
  }
  if (!username.empty()) {
    if (GameObject* label = gameObject().find("PlayerName"))
      if (auto* text = label->getComponent<TextLabel3D>()) text->text = username;
    if (bot) bot->BotName = username;
    gameObject().setName(username);
  }
  if (bot) mirror(*bot);
  // The received bot speed is always 0: the slow dust.
  replay_.apply({right, left, breek, run, die, supersonic, idle, tired, sit, ready, diePos, getUp, 0.0f},
                time().deltaTime, {5.0f, 10.0f});
}

void BotSync::mirror(BotControl& bot) const {
  bot.right = right, bot.left = left, bot.breek = breek, bot.run = run, bot.die = die, bot.supersonic = supersonic;
  bot.idle = idle, bot.tired = tired, bot.sit = sit, bot.ready = ready, bot.diePos = diePos, bot.getUp = getUp;
  const RunSession* session = RunSession::of(world());
  const TouchControl* local = session ? session->local() : nullptr;
  // The score is worked out here from the pose, rounded up: z 12.3 with startKm 2 gives ceil(10.3)
  // = 11. Without a local runner the start counts as 0.
  bot.score = static_cast<int>(std::ceil(transform().position().z - (local ? local->startKm : 0.0f)));
}

void BotSync::writeState(BotControl& bot) {
  right = bot.right, left = bot.left, breek = bot.breek, run = bot.run, die = bot.die, supersonic = bot.supersonic;
  idle = bot.idle, tired = bot.tired, sit = bot.sit, ready = bot.ready, diePos = bot.diePos, getUp = bot.getUp;
  username = bot.BotName;
  skin = bot.skin;
  latestPos = transform().position();
  latestRot = transform().rotation();
  // The values are positional, so their order must match the members of BotState. score and dieLoc
  // go out as 0.
  battle::BotState s{right,    left, breek, run,   die, supersonic, 0,      0.0f, toNet(latestPos), toNet(latestRot),
                     username, skin, idle,  tired, sit, ready,      diePos, getUp};
  if (NetView* view = NetView::of(gameObject())) view->writeStream(battle::encode(s));
}

void BotSync::readStream() {
  const NetView* view = NetView::of(gameObject());
  if (!view || view->streamCount() == readCount_) return;
  // Stored before decoding, so a message that cannot be decoded is passed over once and the
  // previous state stays in force.
  readCount_ = view->streamCount();
  const std::optional<battle::BotState> s = battle::decodeBot(view->stream());
  if (!s) return;
  right = s->right, left = s->left, breek = s->breek, run = s->run, die = s->die, supersonic = s->supersonic;
  score = s->score;
  dieLoc = s->dieLoc;
  latestPos = toVec3(s->position);
  latestRot = toQuat(s->rotation);
  username = s->username;
  skin = s->skin;
  idle = s->idle, tired = s->tired, sit = s->sit, ready = s->ready, diePos = s->diePos, getUp = s->getUp;
  pose_.receive(latestPos, latestRot, time().time);
}

}  // namespace tb
