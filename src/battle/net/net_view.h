#pragma once
// The game object side of a networked object: which object of the room it is, who owns it, and
// the latest state stream that reached it. NetworkedObjects makes the object from its template
// when the service creates it and keeps this view up to date; the object's own components read
// the stream (on other clients) or write it (on the owner), from start() on.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/services/rooms_service.h"

namespace tb {

class World;

class NetView : public Behaviour<NetView> {
 public:
  static constexpr std::string_view kTypeName = "NetView";
  static void reflect(Reflector<NetView>& r);

  int viewID = 0;  // the network identifier the service gave the object
  int ownerActorNumber = 0;
  bool isMine = false;
  std::string templateName;

  // The owner's stream as last received (on the owner: as last written).
  const StreamValues& stream() const { return stream_; }
  // Counts the streams received, so a reader can tell a fresh one from the one it has read.
  std::uint64_t streamCount() const { return streamCount_; }
  // The owner's write of its state; nothing on other clients or without a room.
  bool writeStream(StreamValues values);
  // The nickname of the owning player, "" when the room does not list it.
  std::string ownerNickName() const;

  void received(const StreamValues& values);

  // The view of an object, or of the networked object it belongs to.
  static NetView* of(const GameObject& object);

 private:
  StreamValues stream_;
  std::uint64_t streamCount_ = 0;
};

// On the clients that do not own an object: switches its owner-only components off and hides
// its owner-only objects.
void switchOffLocalParts(const std::vector<Ref<Component>>& scripts, const std::vector<Ref<GameObject>>& objects);

// This client's nickname in the room (unique there); outside a room the profile name, "NoName"
// when it is empty.
std::string localNickName(const World& world);

}  // namespace tb
