/*
 * Holds the identity and last stream of a networked object and passes the owner's writes to the
 * rooms service. Received streams replace the stored one and raise a count, which readers compare
 * with the count they last saw.
 */
#include "battle/net/net_view.h"

#include "battle/protocol/battle_protocol.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"

namespace tb {

void NetView::reflect(Reflector<NetView>& r) {
  r.field("viewID", &NetView::viewID)
      .field("ownerActorNumber", &NetView::ownerActorNumber)
      .field("isMine", &NetView::isMine)
      .field("templateName", &NetView::templateName);
}

bool NetView::writeStream(StreamValues values) {
  auto* rooms = world().service<RoomsService>();
  // An identifier of 0 means the service has not given one yet, so there is nothing to write to.
  if (!isMine || !rooms || viewID == 0) return false;
  // Kept before sending, so stream() shows these values even when the send fails. The count stays
  // as it is, since it covers received streams only.
  stream_ = std::move(values);
  return rooms->writeStream(viewID, stream_);
}

std::string NetView::ownerNickName() const {
  auto* rooms = world().service<RoomsService>();
  const RoomPlayer* owner = rooms ? rooms->findPlayer(ownerActorNumber) : nullptr;
  return owner ? owner->nickName : std::string();
}

void NetView::received(const StreamValues& values) {
  stream_ = values;
  ++streamCount_;
}

void switchOffLocalParts(const std::vector<Ref<Component>>& scripts, const std::vector<Ref<GameObject>>& objects) {
  for (const Ref<Component>& c : scripts)
    if (Component* s = c.live()) s->setEnabled(false);
  for (const Ref<GameObject>& o : objects)
    if (GameObject* g = o.live()) g->setActive(false);
}

std::string localNickName(const World& world) {
  const auto* rooms = world.service<RoomsService>();
  // The room's name wins, because other clients compare names against the one the room lists.
  if (const RoomPlayer* me = rooms ? rooms->localPlayer() : nullptr) return me->nickName;
  const std::string name = Profile::current(world).getString(keys::username);
  return name.empty() ? std::string(battle::kNoName) : name;
}

NetView* NetView::of(const GameObject& object) { return object.getComponentInParent<NetView>(); }

}  // namespace tb
