/*
 * Keeps one room's members, master, objects and properties consistent as they change. Actor and
 * object numbers come from counters that go up and are not reused, which keeps members_ sorted and
 * makes its front the next master. Property changes go through apply, where null means removal,
 * and countAfter predicts the resulting size. Limits such as full() are not enforced here, so
 * callers check them before adding.
 */
#include "server/rooms/room.h"

#include <algorithm>
#include <limits>

#include "server/rooms/protocol/wire_limits.h"

namespace tb::rooms {

// `maxPlayers` is the limit that counts; options.maxPlayers is not read. Going through apply keeps
// null-valued properties out of the room.
Room::Room(std::string name, std::uint64_t order, const RoomOptions& options, int maxPlayers)
    : name_(std::move(name)),
      order_(order),
      open_(options.isOpen),
      visible_(options.isVisible),
      maxPlayers_(maxPlayers),
      lobbyKeys_(options.lobbyProperties),
      sharedKeys_(options.sharedPlayerKeys),
      masterKeys_(options.masterRoomKeys) {
  apply(properties_, options.customProperties);
}

bool Room::isLobbyKey(const std::string& key) const {
  return std::find(lobbyKeys_.begin(), lobbyKeys_.end(), key) != lobbyKeys_.end();
}

bool Room::isSharedKey(const std::string& key) const {
  return std::find(sharedKeys_.begin(), sharedKeys_.end(), key) != sharedKeys_.end();
}

bool Room::isMasterKey(const std::string& key) const {
  return std::find(masterKeys_.begin(), masterKeys_.end(), key) != masterKeys_.end();
}

// `forActor` is skipped in the search, so a member asking for the name it already holds gets it
// back unchanged.
std::string Room::uniqueNickName(const std::string& wanted, int forActor) const {
  auto taken = [&](const std::string& name) {
    return std::any_of(members_.begin(), members_.end(),
                       [&](const Member& m) { return m.actor != forActor && m.nickName == name; });
  };
  if (!taken(wanted)) return wanted;
  // Every n gives a different candidate and each member can block at most one, so the search ends.
  for (int n = 2;; ++n) {
    const std::string suffix = " (" + std::to_string(n) + ")";
    // Cut the name (on a character boundary) so the numbered form still fits the wire.
    std::size_t keep = std::min(wanted.size(), wire::kMaxNameBytes - suffix.size());
    while (keep > 0 && keep < wanted.size() && (static_cast<unsigned char>(wanted[keep]) & 0xC0) == 0x80) --keep;
    std::string candidate = wanted.substr(0, keep) + suffix;
    if (!taken(candidate)) return candidate;
  }
}

// The reference points into members_, so a later add or remove can invalidate it.
Member& Room::add(PeerId peer, const std::string& nickName) {
  Member m;
  m.peer = peer;
  m.actor = nextActor_++;
  m.nickName = uniqueNickName(nickName, m.actor);
  members_.push_back(std::move(m));  // room numbers only grow, so the order holds
  if (master_ == 0) master_ = members_.back().actor;
  return members_.back();
}

// With actors 1, 2 and 5 and master 1, removing 1 makes 2 the master and returns true. When the
// last member goes, master_ falls to 0 and the result is false; the next player added then becomes
// master.
bool Room::remove(int actor) {
  std::erase_if(members_, [actor](const Member& m) { return m.actor == actor; });
  if (actor != master_) return false;
  master_ = members_.empty() ? 0 : members_.front().actor;
  return master_ != 0;
}

Member* Room::find(int actor) {
  auto it = std::find_if(members_.begin(), members_.end(), [actor](const Member& m) { return m.actor == actor; });
  return it == members_.end() ? nullptr : &*it;
}

// Actor numbers start at 1, so the default `exceptActor` of 0 leaves nobody out.
std::vector<PeerId> Room::peers(int exceptActor) const {
  std::vector<PeerId> out;
  out.reserve(members_.size());
  for (const auto& m : members_)
    if (m.actor != exceptActor) out.push_back(m.peer);
  return out;
}

RoomObject* Room::addObject(int owner, std::string templateName, NetVec3 position, NetQuat rotation,
                            std::uint32_t request) {
  // Stops before the increment below could overflow.
  if (nextObjectId_ == std::numeric_limits<int>::max()) return nullptr;
  RoomObject o;
  o.id = nextObjectId_++;
  o.templateName = std::move(templateName);
  o.owner = owner;
  o.position = position;
  o.rotation = rotation;
  o.request = request;
  // Map entries do not move, so the pointer holds until this object is erased.
  return &objects_.emplace(o.id, std::move(o)).first->second;
}

// Returns ids rather than pointers, so the caller may erase objects while walking the result.
std::vector<int> Room::objectsOwnedBy(int actor) const {
  std::vector<int> ids;
  for (const auto& [id, o] : objects_)
    if (o.owner == actor) ids.push_back(id);
  return ids;
}

RoomState Room::state() const {
  RoomState s;
  s.name = name_;
  s.isOpen = open_;
  s.isVisible = visible_;
  s.maxPlayers = maxPlayers_;
  s.playerCount = static_cast<int>(members_.size());
  s.masterActorNumber = master_;
  s.customProperties = properties_;
  s.lobbyProperties = lobbyKeys_;
  s.sharedPlayerKeys = sharedKeys_;
  s.masterRoomKeys = masterKeys_;
  s.scene = scene_;
  return s;
}

msg::ListedRoom Room::listing() const {
  msg::ListedRoom r;
  r.name = name_;
  r.order = order_;
  r.open = open_;
  r.playerCount = static_cast<int>(members_.size());
  r.maxPlayers = maxPlayers_;
  // Lobby keys without a current value are left out of the listing.
  for (const auto& key : lobbyKeys_) {
    auto it = properties_.find(key);
    if (it != properties_.end()) r.properties.emplace(it->first, it->second);
  }
  return r;
}

// With a and b present, the changes a=null, c=1, d=null give 2 - 1 + 1 = 2: removing the absent d
// counts for nothing. Must follow the same rules as apply, or limits checked with it would be off.
std::size_t Room::countAfter(const Properties& current, const Properties& changes) {
  std::size_t n = current.size();
  for (const auto& [key, value] : changes) {
    const bool present = current.count(key) > 0;
    if (isNull(value) && present)
      --n;
    else if (!isNull(value) && !present)
      ++n;
  }
  return n;
}

void Room::apply(Properties& target, const Properties& changes) {
  for (const auto& [key, value] : changes) {
    if (isNull(value))
      target.erase(key);
    else
      target.insert_or_assign(key, value);
  }
}

}  // namespace tb::rooms
