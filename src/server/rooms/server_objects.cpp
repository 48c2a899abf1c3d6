// Networked objects: created by template name with ids given here, owned by their creator,
// removed on request (owner or master) or with their owner. Streams keep only the latest
// value per object and are relayed at the stream rate, never back to their owner. Each room
// relays at its own phase of the interval, so the work is spread evenly and an incoming packet
// never waits behind one pass over every room.
#include <algorithm>

#include "server/rooms/protocol/codec.h"
#include "server/rooms/server_logic.h"

namespace tb::rooms {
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

void ServerLogic::writeStreams(Session& s, std::span<const StreamEntryView> entries, Clock::time_point now) {
  if (!requireRoom(s, MessageType::StreamWrite)) return;
  Room& room = *s.room;
  int refused = 0;
  for (const StreamEntryView& e : entries) {
    auto it = room.objects().find(e.id);
    if (it == room.objects().end() || it->second.owner != s.actor) {
      ++refused;
      continue;
    }
    RoomObject& o = it->second;
    o.stream.assign(e.values.begin(), e.values.end());
    if (!o.streamDirty) o.dirtySince = now;
    o.streamDirty = true;
    queueFlush(room);
  }
  // Objects removed a moment ago are still streamed by their owner; one reply per message is plenty.
  if (refused > 0)
    refuse(s, MessageType::StreamWrite, RoomsError::NotOwner, "stream of an object this client does not own");
}

void ServerLogic::queueFlush(Room& room) {
  if (room.flushQueued()) return;
  room.setFlushQueued(true);
  flushSlots_[static_cast<std::size_t>(room.flushPhase())].push_back(&room);
}

void ServerLogic::unqueueFlush(Room& room) {
  if (!room.flushQueued()) return;
  std::erase(flushSlots_[static_cast<std::size_t>(room.flushPhase())], &room);
  room.setFlushQueued(false);
}

void ServerLogic::flushDueRooms(Clock::time_point now) {
  const auto slots = static_cast<std::int64_t>(flushSlots_.size());
  const std::int64_t current = (now - flushEpoch_) / kFlushSlot;
  // After a stall longer than the interval every slot is due once, not once per lost interval.
  nextSlot_ = std::max(nextSlot_, current - slots + 1);
  for (; nextSlot_ <= current; ++nextSlot_) {
    std::vector<Room*>& due = flushSlots_[static_cast<std::size_t>(nextSlot_ % slots)];
    for (Room* room : due) {
      room->setFlushQueued(false);
      flushRoom(*room, now);
    }
    due.clear();
  }
}

Clock::time_point ServerLogic::nextFlushDue() const {
  const auto slots = static_cast<std::int64_t>(flushSlots_.size());
  for (std::int64_t slot = nextSlot_; slot < nextSlot_ + slots; ++slot)
    if (!flushSlots_[static_cast<std::size_t>(slot % slots)].empty()) return flushEpoch_ + slot * kFlushSlot;
  return Clock::time_point::max();
}

void ServerLogic::flushRoom(Room& room, Clock::time_point now) {
  relayed_.clear();
  owners_.clear();
  for (auto& [id, o] : room.objects()) {
    if (!o.streamDirty) continue;
    o.streamDirty = false;
    counters_.batchingWait.record(now - o.dirtySince);
    relayed_.push_back({id, o.stream});
    owners_.push_back(o.owner);
  }
  if (relayed_.empty()) return;
  flushedRooms_.push_back(Clock::now());

  // Members streaming nothing share one copy of everything; owners get all but their own.
  peers_.clear();
  for (const Member& member : room.members()) {
    if (std::find(owners_.begin(), owners_.end(), member.actor) == owners_.end()) {
      peers_.push_back(member.peer);
      continue;
    }
    others_.clear();
    for (std::size_t i = 0; i < relayed_.size(); ++i)
      if (owners_[i] != member.actor) others_.push_back(relayed_[i]);
    if (!others_.empty()) sendRelay(std::span<const PeerId>(&member.peer, 1), room, others_);
  }
  if (!peers_.empty()) sendRelay(peers_, room, relayed_);
}

void ServerLogic::sendRelay(std::span<const PeerId> to, const Room& room, std::span<const StreamEntryView> entries) {
  // Cut into messages that each fit one datagram.
  std::size_t begin = 0;
  while (begin < entries.size()) {
    std::size_t end = begin;
    std::size_t size = 0;
    while (end < entries.size() && end - begin < wire::kMaxStreamEntries &&
           (end == begin || size + entries[end].values.size() <= wire::kStreamBatchBudget)) {
      size += entries[end].values.size() + 8;
      ++end;
    }
    encodeStreamRelay(room.order(), entries.subspan(begin, end - begin), encoded_);
    sendBytes(to, wire::kStreamChannel, encoded_);
    begin = end;
  }
}

}  // namespace tb::rooms
