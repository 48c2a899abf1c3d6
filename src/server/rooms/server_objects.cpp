// Networked objects: created by template name with ids given here, owned by their creator,
// removed on request (owner or master) or with their owner. Streams keep only the latest
// value per object and are relayed at the stream rate, never back to their owner.
#include "server/rooms/protocol/codec.h"
#include "server/rooms/server_logic.h"

namespace tb::rooms {
namespace {

// Cuts entries into messages that each fit one datagram.
std::vector<Bytes> relayParts(std::uint64_t roomOrder, const std::vector<const StreamEntry*>& entries) {
  std::vector<Bytes> parts;
  std::vector<const StreamEntry*> part;
  std::size_t size = 0;
  for (const StreamEntry* e : entries) {
    if (!part.empty() &&
        (size + e->values.size() > wire::kStreamBatchBudget || part.size() >= wire::kMaxStreamEntries)) {
      parts.push_back(encodeStreamRelay(roomOrder, part));
      part.clear();
      size = 0;
    }
    part.push_back(e);
    size += e->values.size() + 8;
  }
  if (!part.empty()) parts.push_back(encodeStreamRelay(roomOrder, part));
  return parts;
}

}  // namespace

void ServerLogic::createObject(Session& s, const msg::CreateObject& m) {
  if (!requireRoom(s, MessageType::CreateObject)) return;
  Room& room = *s.room;
  if (m.templateName.empty())
    return refuse(s, MessageType::CreateObject, RoomsError::InvalidArgument, "an object needs a template name");
  if (room.objects().size() >= static_cast<std::size_t>(config_.maxObjectsPerRoom))
    return refuse(s, MessageType::CreateObject, RoomsError::TooManyObjects, "too many objects in the room");
  RoomObject* o = room.addObject(s.actor, m.templateName, m.position, m.rotation, m.request);
  if (!o) return refuse(s, MessageType::CreateObject, RoomsError::TooManyObjects, "the room has no object id left");
  msg::ObjectCreated created;
  created.id = o->id;
  created.templateName = o->templateName;
  created.owner = o->owner;
  created.position = o->position;
  created.rotation = o->rotation;
  created.request = o->request;
  sendToRoom(room, created);
}

void ServerLogic::removeObject(Session& s, const msg::RemoveObject& m) {
  if (!requireRoom(s, MessageType::RemoveObject)) return;
  Room& room = *s.room;
  auto it = room.objects().find(m.id);
  if (it == room.objects().end())
    return refuse(s, MessageType::RemoveObject, RoomsError::ObjectNotFound, "no such object");
  if (it->second.owner != s.actor && room.master() != s.actor)
    return refuse(s, MessageType::RemoveObject, RoomsError::NotOwner, "only the owner or the master may remove it");
  room.objects().erase(it);
  sendToRoom(room, msg::ObjectRemoved{m.id});
}

void ServerLogic::removeObjectsOf(Room& room, int actor) {
  for (int id : room.objectsOwnedBy(actor)) {
    room.objects().erase(id);
    sendToRoom(room, msg::ObjectRemoved{id}, actor);
  }
}

void ServerLogic::writeStreams(Session& s, msg::StreamWrite& m) {
  if (!requireRoom(s, MessageType::StreamWrite)) return;
  Room& room = *s.room;
  // A bad stream is malformed content: no receiver must ever see it.
  for (const StreamEntry& e : m.entries) {
    std::string why;
    if (!decodeStreamValues(e.values, &why)) return rejectMalformed(s, e.values, "stream " + why);
  }
  int refused = 0;
  for (StreamEntry& e : m.entries) {
    auto it = room.objects().find(e.id);
    if (it == room.objects().end() || it->second.owner != s.actor) {
      ++refused;
      continue;
    }
    it->second.stream = std::move(e.values);
    it->second.streamDirty = true;
    streamingRooms_.insert(&room);
  }
  // Objects removed a moment ago are still streamed by their owner; one reply per message is plenty.
  if (refused > 0)
    refuse(s, MessageType::StreamWrite, RoomsError::NotOwner, "stream of an object this client does not own");
}

void ServerLogic::flushStreams() {
  for (Room* room : streamingRooms_) {
    std::vector<const StreamEntry*> all;
    std::vector<int> owners;
    std::vector<StreamEntry> entries;
    for (auto& [id, o] : room->objects()) {
      if (!o.streamDirty) continue;
      o.streamDirty = false;
      entries.push_back(StreamEntry{id, o.stream});
      owners.push_back(o.owner);
    }
    if (entries.empty()) continue;
    for (const auto& e : entries) all.push_back(&e);

    // Members streaming nothing share one copy of everything; owners get all but their own.
    std::vector<PeerId> sharing;
    for (const Member& member : room->members()) {
      if (std::find(owners.begin(), owners.end(), member.actor) == owners.end()) {
        sharing.push_back(member.peer);
        continue;
      }
      std::vector<const StreamEntry*> others;
      for (std::size_t i = 0; i < entries.size(); ++i)
        if (owners[i] != member.actor) others.push_back(&entries[i]);
      if (others.empty()) continue;
      for (Bytes& part : relayParts(room->order(), others))
        sendBytes(std::span<const PeerId>(&member.peer, 1), wire::kStreamChannel, std::move(part));
    }
    if (!sharing.empty())
      for (Bytes& part : relayParts(room->order(), all)) sendBytes(sharing, wire::kStreamChannel, std::move(part));
  }
  streamingRooms_.clear();
}

}  // namespace tb::rooms
