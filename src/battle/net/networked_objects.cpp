/*
 * Mirrors the room's networked objects as game objects. A create or remove call only sends a
 * request; the copy appears or goes when the service calls back through the listener methods.
 * Copies are kept by network identifier, and continuations by request number until their object
 * arrives.
 */
#include "battle/net/networked_objects.h"

#include "battle/net/net_math.h"
#include "battle/net/net_view.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace tb {

void NetworkedObjects::reflect(Reflector<NetworkedObjects>&) {}

NetworkedObjects* NetworkedObjects::of(const World& world) { return world.findObjectOfType<NetworkedObjects>(); }

RoomsService* NetworkedObjects::rooms() const { return world().service<RoomsService>(); }

void NetworkedObjects::awake() {
  // Remembered so that onDestroy() unregisters from the same service it registered with.
  listeningTo_ = rooms();
  if (listeningTo_) listeningTo_->addListener(this);
}

void NetworkedObjects::onDestroy() {
  if (listeningTo_) listeningTo_->removeListener(this);
  listeningTo_ = nullptr;
}

const GameObject* NetworkedObjects::templateNamed(std::string_view name) const {
  // Unset entries are passed over, and the first template of that name wins.
  for (const Ref<GameObject>& t : templates)
    if (t && t->name() == name) return t.get();
  return nullptr;
}

bool NetworkedObjects::create(std::string_view templateName, const Vec3& position, const Quat& rotation,
                              Created onCreated) {
  RoomsService* service = rooms();
  if (!service || !service->inRoom()) return false;
  const std::uint32_t request = service->createNetObject(templateName, toNet(position), toNet(rotation));
  if (request == 0) return false;
  // Stored only once the request number is known, so this relies on the service reporting the
  // creation after createNetObject() has returned. True means the request was sent, not that the
  // object exists.
  if (onCreated) waiting_[request] = std::move(onCreated);
  return true;
}

bool NetworkedObjects::remove(const GameObject& object) {
  const NetView* view = NetView::of(object);
  RoomsService* service = rooms();
  // The local copy stays until the service reports the removal.
  return view && service && service->removeNetObject(view->viewID);
}

GameObject* NetworkedObjects::find(int viewID) const {
  auto it = copies_.find(viewID);
  return it == copies_.end() ? nullptr : it->second.live();
}

void NetworkedObjects::onNetObjectCreated(const NetObject& object) {
  if (find(object.id)) return;  // told twice (joining replays what the room holds)
  const GameObject* original = templateNamed(object.templateName);
  if (!original) {
    if (world().firstNotice("net template " + object.templateName))
      log("NetworkedObjects: no template named " + object.templateName);
    return;
  }
  GameObject& copy = world().instantiate(*original, toVec3(object.position), toQuat(object.rotation));
  // Filled before the copy's first frame: its components read who owns it from start() on.
  NetView* view = copy.getComponent<NetView>();
  if (!view) view = &copy.addComponent<NetView>();
  view->viewID = object.id;
  view->ownerActorNumber = object.ownerActorNumber;
  view->isMine = object.isMine;
  view->templateName = object.templateName;
  // This raises the count from 0 to 1, so a reader that starts at 0 sees the first stream as
  // fresh.
  if (!object.stream.empty()) view->received(object.stream);
  copies_[object.id] = copy.ref();

  // Request numbers are this client's own, so another client's object must not be looked up here.
  if (object.isMine) {
    auto it = waiting_.find(object.createRequest);
    if (it != waiting_.end()) {
      // Moved out and erased before the call, because the continuation may itself call create()
      // and change the map.
      Created then = std::move(it->second);
      waiting_.erase(it);
      then(copy);
    }
  }
}

void NetworkedObjects::onNetObjectRemoved(const NetObject& object) {
  auto it = copies_.find(object.id);
  if (it == copies_.end()) return;
  // The copy may have destroyed itself already; its entry is dropped either way.
  if (GameObject* copy = it->second.live()) world().destroy(*copy);
  copies_.erase(it);
}

void NetworkedObjects::onNetObjectStream(const NetObject& object) {
  if (GameObject* copy = find(object.id))
    if (NetView* view = copy->getComponent<NetView>()) view->received(object.stream);
}

void NetworkedObjects::removeAll() {
  for (auto& [id, ref] : copies_)
    if (GameObject* copy = ref.live()) world().destroy(*copy);
  copies_.clear();
  // Continuations still waiting are dropped without being run.
  waiting_.clear();
}

}  // namespace tb
