#pragma once
// The networked objects of the room as game objects. When the service creates an object (on any
// client, the creator included) this copies the template of that name, places it and gives it a
// NetView; a removal destroys the copy, a stream reaches its view. Leaving the room or losing the
// connection takes every copy away, as the service forgets the objects then.
//
// A creator that needs the object it asked for (the bomb sets its target) passes a continuation
// to create(); it runs when the object exists, on this client only.
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/services/rooms_service.h"

namespace tb {

class NetworkedObjects : public Behaviour<NetworkedObjects>, public RoomsListener {
 public:
  static constexpr std::string_view kTypeName = "NetworkedObjects";
  static void reflect(Reflector<NetworkedObjects>& r);

  NetworkedObjects() = default;
  NetworkedObjects(const NetworkedObjects& other)
      : Behaviour<NetworkedObjects>(other), RoomsListener(), templates(other.templates) {}

  // The templates the service may create, found by their object names.
  std::vector<Ref<GameObject>> templates;

  using Created = std::function<void(GameObject&)>;
  // Asks the service for an object of that template; false when nothing was sent.
  bool create(std::string_view templateName, const Vec3& position, const Quat& rotation, Created onCreated = {});
  // Asks the service to remove the object on every client.
  bool remove(const GameObject& object);
  // The copy of a networked object, null when it is not (or no longer) here.
  GameObject* find(int viewID) const;

  // The scene's one instance, null when the scene has none.
  static NetworkedObjects* of(const World& world);

  void awake() override;
  void onDestroy() override;

  void onNetObjectCreated(const NetObject& object) override;
  void onNetObjectRemoved(const NetObject& object) override;
  void onNetObjectStream(const NetObject& object) override;
  void onLeftRoom() override { removeAll(); }
  void onDisconnected(DisconnectCause) override { removeAll(); }

 private:
  RoomsService* rooms() const;
  const GameObject* templateNamed(std::string_view name) const;
  void removeAll();

  RoomsService* listeningTo_ = nullptr;
  std::map<int, Ref<GameObject>> copies_;
  std::map<std::uint32_t, Created> waiting_;  // continuations by request number
};

}  // namespace tb
