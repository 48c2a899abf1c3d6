/*
 * Connects one rooms server to the shared directory in Redis. Callers leave requests, listings and
 * player counts behind mutex_, and a single thread in run() does all the Redis work, so a slow
 * network holds up that thread and not the callers. Claims, lookups and releases are served one by
 * one in queue order, while listings and counts wait for the next heartbeat. Each successful
 * heartbeat also builds a fresh view of the other servers and swaps it in for remote(). claimed_
 * and published_ belong to the Redis thread and let it rewrite the directory after an outage.
 */
#include "server/rooms/directory/room_directory.h"

#include <algorithm>
#include <cctype>

#include "platform/core/log.h"
#include "server/rooms/directory/directory_keys.h"

namespace tb::rooms {
namespace {

using Clock = std::chrono::steady_clock;
using redis::RedisReply;

redis::RedisAddress addressOf(const std::string& text) {
  return redis::parseRedisAddress(text).value_or(redis::RedisAddress{});
}

// "host:port" as the heartbeat key holds it; nullopt when empty or malformed.
std::optional<ShardAddress> parseShardAddress(const std::string& text) {
  const auto colon = text.rfind(':');
  if (text.empty() || colon == std::string::npos || colon == 0) return std::nullopt;
  // atoi gives 0 when no digits follow the colon, which the range check below rejects.
  const int port = std::atoi(text.c_str() + colon + 1);
  if (port <= 0 || port > 65535) return std::nullopt;
  return ShardAddress{text.substr(0, colon), port};
}

std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }

}  // namespace

// The id becomes part of Redis keys and stands before a newline in each listing value. Barring
// newlines here is what lets readView() split such a value at its first one.
std::string checkShardId(const std::string& id) {
  if (id.empty() || id.size() > 64) return "a shard id has 1 to 64 characters";
  // The cast matters: isalnum is undefined for negative values, which a plain char can hold for
  // non-ASCII bytes.
  for (const char c : id)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.')
      return "a shard id holds only letters, digits, '-', '_' and '.'";
  return "";
}

// redis_ reads config_.redisAddress after the move, so config_ must stay declared before redis_ in
// the class.
RoomDirectory::RoomDirectory(ShardConfig config)
    : config_(std::move(config)), redis_(addressOf(config_.redisAddress), std::chrono::milliseconds(500)) {}

// Destroying a std::thread that is still joinable would end the process, so the thread is joined
// first.
RoomDirectory::~RoomDirectory() { stop(); }

void RoomDirectory::start(std::uint16_t boundPort) {
  if (thread_.joinable()) return;
  // Set before the thread exists, so that thread can read port_ through address() without the
  // lock.
  port_ = config_.publicPort != 0 ? config_.publicPort : boundPort;
  thread_ = std::thread([this] { run(); });
}

// Blocks until the Redis thread has finished its current call and its final sweep. Without a
// running thread it does nothing.
void RoomDirectory::stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

std::string RoomDirectory::address() const { return config_.publicHost + ":" + std::to_string(port_); }

// The request and its count change under one lock, so waiting() holds from here until the answer
// has been taken.
void RoomDirectory::ask(Request request) {
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
    ++unanswered_;
  }
  wake_.notify_all();
}

void RoomDirectory::claim(std::uint64_t token, const std::string& app, const std::string& name) {
  ask({Request::Kind::Claim, token, app, name});
}

void RoomDirectory::lookup(std::uint64_t token, const std::string& app, const std::string& name) {
  ask({Request::Kind::Lookup, token, app, name});
}

void RoomDirectory::release(const std::string& app, const std::string& name) {
  {
    std::lock_guard lock(mutex_);
    // A listing still waiting to be written must not bring the room back after its release.
    toPublish_.erase({app, name});
    // Not counted in unanswered_, because serve() gives a release no answer; counting it would
    // keep waiting() true for good.
    requests_.push_back({Request::Kind::Release, 0, app, name});
  }
  wake_.notify_all();
}

// Does not wake the thread: the change goes out with the next heartbeat, and a later call for the
// same room before then replaces it.
void RoomDirectory::publish(const std::string& app, const std::string& name, std::optional<Bytes> listing) {
  std::lock_guard lock(mutex_);
  toPublish_[{app, name}] = std::move(listing);
}

void RoomDirectory::setPlayers(const std::string& app, int players) {
  std::lock_guard lock(mutex_);
  players_[app] = players;
}

void RoomDirectory::setLoad(int players) {
  std::lock_guard lock(mutex_);
  load_ = players;
}

std::vector<DirectoryAnswer> RoomDirectory::takeAnswers() {
  std::lock_guard lock(mutex_);
  std::vector<DirectoryAnswer> out;
  out.swap(answers_);
  return out;
}

// Also true for answers that are ready but not yet taken, so a caller that polls until this is
// false misses none.
bool RoomDirectory::waiting() const {
  std::lock_guard lock(mutex_);
  return unanswered_ > 0 || !answers_.empty();
}

// The view is replaced as a whole and not edited after that, so a caller can go on reading its
// copy without the lock.
std::shared_ptr<const RemoteView> RoomDirectory::remote() const {
  std::lock_guard lock(mutex_);
  return remote_;
}

bool RoomDirectory::available() const {
  std::lock_guard lock(mutex_);
  return available_;
}

void RoomDirectory::answer(DirectoryAnswer a) {
  std::lock_guard lock(mutex_);
  answers_.push_back(std::move(a));
  --unanswered_;
}

// Called only on the Redis thread, which is why loggedTrouble_ needs no lock. It limits the log to
// one line per outage and one on recovery.
void RoomDirectory::setAvailable(bool available, const std::string& why) {
  {
    std::lock_guard lock(mutex_);
    available_ = available;
    if (!available) remote_ = std::make_shared<RemoteView>();
  }
  if (!available && !loggedTrouble_) {
    log("rooms: directory unavailable (" + why + "): new rooms and rooms of other servers wait for it");
    loggedTrouble_ = true;
  } else if (available && loggedTrouble_) {
    log("rooms: directory reachable again");
    loggedTrouble_ = false;
  }
}

void RoomDirectory::run() {
  // A server restarted under the same id clears what its former run left.
  sweep(config_.id);
  auto nextBeat = Clock::now();
  while (true) {
    std::optional<Request> request;
    {
      std::unique_lock lock(mutex_);
      // Wakes for a stop, a request or the next beat. Only one request is served per turn, so a
      // long queue cannot hold back a heartbeat that is due.
      wake_.wait_until(lock, nextBeat, [&] { return stopping_ || !requests_.empty(); });
      if (stopping_) break;
      if (!requests_.empty()) {
        request = std::move(requests_.front());
        requests_.pop_front();
      }
    }
    if (request) serve(*request);
    if (Clock::now() >= nextBeat) {
      heartbeat();
      // Counted from the end of the heartbeat, so a slow one is not followed by a burst: with 1000
      // ms, one ending at 1.2 s puts the next at 2.2 s.
      nextBeat = Clock::now() + std::chrono::milliseconds(config_.heartbeatMs);
    }
  }
  // Leaving the fleet: this server's rooms go with it. Requests still queued get no answer
  // (nobody reads them any more).
  std::string why;
  // The sweep takes the id off tb:shards before the address key goes. In the other order another
  // server could see the id without its key and sweep it as lost.
  sweep(config_.id);
  redis_.command({"DEL", directory::shardKey(config_.id)}, &why);
}

// Each claim or lookup must reach answer() exactly once, failures included, or unanswered_ would
// not come back down. A failure leaves the answer's kind at its default, Unavailable.
void RoomDirectory::serve(Request& r) {
  using Kind = DirectoryAnswer::Kind;
  std::string why;
  const std::string member = directory::member(r.app, r.name);
  const std::string room = directory::roomKey(r.app, r.name);
  auto holderOf = [&](const RedisReply& reply, DirectoryAnswer& a) {
    // {.., holder id, "host:port" or ""}
    if (reply.elements.size() < 3) return;
    a.holderIsSelf = reply.elements[1].text == config_.id;
    // An expired heartbeat key arrives as "", which leaves the holder unset.
    a.holder = parseShardAddress(reply.elements[2].text);
  };
  switch (r.kind) {
    case Request::Kind::Claim: {
      DirectoryAnswer a;
      a.token = r.token;
      auto reply =
          redis_.script(directory::kClaim, {room, directory::shardRoomsKey(config_.id), directory::orderKey(r.app)},
                        {config_.id, member}, &why);
      if (!reply || reply->isError() || reply->elements.empty()) {
        setAvailable(false, reply ? reply->text : why);
      } else if (reply->elements[0].asInt() == 1 && reply->elements.size() >= 2) {
        // A reply of {1, 7} means the name is ours with order 7. Claiming a name this server
        // already holds succeeds too, and draws a new number.
        a.kind = Kind::Claimed;
        a.order = static_cast<std::uint64_t>(reply->elements[1].asInt());
        claimed_.insert({r.app, r.name});
      } else {
        a.kind = Kind::Taken;
        holderOf(*reply, a);
      }
      answer(std::move(a));
      return;
    }
    case Request::Kind::Lookup: {
      DirectoryAnswer a;
      a.token = r.token;
      auto reply = redis_.script(directory::kLookup, {room}, {}, &why);
      if (!reply || reply->isError() || reply->elements.empty()) {
        setAvailable(false, reply ? reply->text : why);
      } else if (reply->elements[0].asInt() == 0) {
        a.kind = Kind::Missing;
      } else {
        a.kind = Kind::Found;
        holderOf(*reply, a);
      }
      answer(std::move(a));
      return;
    }
    case Request::Kind::Release: {
      // Forgotten locally before Redis is asked, so a failed script cannot make a later resync
      // claim the name again.
      claimed_.erase({r.app, r.name});
      published_.erase({r.app, r.name});
      auto reply =
          redis_.script(directory::kRelease, {room, directory::shardRoomsKey(config_.id), directory::listingKey(r.app)},
                        {config_.id, member, r.name}, &why);
      if (!reply || reply->isError()) setAvailable(false, reply ? reply->text : why);
      // Missed while Redis was away: the resync after it comes back leaves the name out.
      return;
    }
  }
}

// Copies the pending state under the lock, writes it in one pipeline, restores lost entries if
// needed, then reads the others' state.
void RoomDirectory::heartbeat() {
  std::map<std::pair<std::string, std::string>, std::optional<Bytes>> changes;
  std::map<std::string, int> players;
  int load = 0;
  {
    std::lock_guard lock(mutex_);
    load = load_;
    changes.swap(toPublish_);
    players = players_;
    // The copy above still has the zeros, so this beat sends their HDEL. An app that fell from 3
    // players to 0 is removed once and then left out of later beats.
    std::erase_if(players_, [](const auto& p) { return p.second == 0; });
  }
  // Listings apply only to names still held: a release already took the rest away.
  for (auto& [key, listing] : changes) {
    if (!claimed_.count(key)) continue;
    if (listing)
      published_[key] = config_.id + "\n" + text(*listing);
    else
      published_.erase(key);
  }

  std::vector<std::vector<std::string>> batch;
  // The key outlives several beats by default (5000 ms against 1000 ms). It is written before the
  // id joins tb:shards, so a server that finds the id there also finds the key.
  batch.push_back({"SET", directory::shardKey(config_.id), address(), "PX", std::to_string(config_.expiryMs)});
  // Must stay second in the batch: the rejoin check reads this reply at index 1.
  batch.push_back({"SADD", directory::kShards, config_.id});
  batch.push_back({"HSET", directory::kLoad, config_.id, std::to_string(load)});
  for (const auto& [key, listing] : changes) {
    if (!claimed_.count(key)) continue;
    auto it = published_.find(key);
    if (it != published_.end())
      batch.push_back({"HSET", directory::listingKey(key.first), key.second, it->second});
    else
      batch.push_back({"HDEL", directory::listingKey(key.first), key.second});
  }
  std::vector<std::string> apps;
  for (const auto& [app, n] : players) {
    apps.push_back(app);
    batch.push_back({"SADD", directory::kApps, app});
    if (n > 0)
      batch.push_back({"HSET", directory::presenceKey(app), config_.id, std::to_string(n)});
    else
      batch.push_back({"HDEL", directory::presenceKey(app), config_.id});
  }
  std::string why;
  auto replies = redis_.pipeline(batch, &why);
  if (!replies) {
    // What was not written is written whole by the resync once Redis is back.
    wasAvailable_ = false;
    return setAvailable(false, why);
  }
  // Newly added to the fleet's set: Redis came back empty, or the others swept us as gone
  // while we could not reach it. Either way the directory has lost our rooms: write them again.
  const bool rejoined = (*replies)[1].asInt() == 1;
  // The first successful beat resyncs as well, since wasAvailable_ starts out false.
  if (!wasAvailable_ || rejoined) resync();
  wasAvailable_ = true;
  // Comes before readView() so that a failure while reading has the last word and empties the
  // view.
  setAvailable(true, "");
  readView(std::move(apps));
}

// Claims every held name again, which works for names that are free or already ours, then rewrites
// the listings. The new order numbers these claims draw are ignored.
void RoomDirectory::resync() {
  std::string why;
  for (const auto& [app, name] : claimed_) {
    auto reply =
        redis_.script(directory::kClaim,
                      {directory::roomKey(app, name), directory::shardRoomsKey(config_.id), directory::orderKey(app)},
                      {config_.id, directory::member(app, name)}, &why);
    if (reply && !reply->isError() && !reply->elements.empty() && reply->elements[0].asInt() != 1)
      log("rooms: directory: room \"" + name + "\" was taken by another server while the directory was away");
  }
  std::vector<std::vector<std::string>> batch;
  for (const auto& [key, value] : published_)
    batch.push_back({"HSET", directory::listingKey(key.first), key.second, value});
  if (!batch.empty()) redis_.pipeline(batch, &why);
}

// Takes up to three round trips: the server ids, their loads and heartbeat keys, then listings and
// presence for the given apps. The view is built aside, so a failure midway does not expose half
// of it.
void RoomDirectory::readView(std::vector<std::string> apps) {
  std::string why;
  auto shards = redis_.command({"SMEMBERS", directory::kShards}, &why);
  if (!shards || shards->isError()) return setAvailable(false, shards ? shards->text : why);
  std::vector<std::string> others;
  // The load hash takes slot 0, so the heartbeat of others[i] is reply i + 1.
  std::vector<std::vector<std::string>> batch{{"HGETALL", directory::kLoad}};
  for (const RedisReply& s : shards->elements) {
    if (s.text == config_.id) continue;
    others.push_back(s.text);
    batch.push_back({"GET", directory::shardKey(s.text)});
  }
  auto view = std::make_shared<RemoteView>();
  std::set<std::string> live;
  auto alive = redis_.pipeline(batch, &why);
  if (!alive) return setAvailable(false, why);
  std::map<std::string, int> loads;
  const auto& loadPairs = (*alive)[0].elements;
  // HGETALL comes back flat, as field, value, field, value: {"a", "12", "b", "30"} gives a 12 and
  // b 30.
  for (std::size_t k = 0; k + 1 < loadPairs.size(); k += 2)
    loads[loadPairs[k].text] = static_cast<int>(loadPairs[k + 1].asInt());
  for (std::size_t i = 0; i < others.size(); ++i) {
    const RedisReply& heartbeat = (*alive)[i + 1];
    // No heartbeat key means the server let it expire. Several servers may notice at once; a
    // repeated sweep finds no members and returns 0.
    if (heartbeat.isNil()) {
      sweep(others[i]);
      continue;
    }
    live.insert(others[i]);
    if (auto address = parseShardAddress(heartbeat.text))
      view->shards.push_back({others[i], *address, loads.count(others[i]) ? loads[others[i]] : 0});
  }

  batch.clear();
  for (const std::string& app : apps) {
    batch.push_back({"HGETALL", directory::listingKey(app)});
    batch.push_back({"HGETALL", directory::presenceKey(app)});
  }
  if (!batch.empty()) {
    auto replies = redis_.pipeline(batch, &why);
    if (!replies) return setAvailable(false, why);
    for (std::size_t i = 0; i < apps.size(); ++i) {
      RemoteRooms& rooms = view->apps[apps[i]];
      // Each app added two commands, so app i has its listings at reply 2i and its presence at 2i
      // + 1.
      const auto& listing = (*replies)[2 * i].elements;
      for (std::size_t k = 0; k + 1 < listing.size(); k += 2) {
        const std::string& value = listing[k + 1].text;
        const auto newline = value.find('\n');
        // For "eu1\n..." the newline is at 3: the id is the first three bytes and the listing
        // starts at byte 4. This server's own id is not in live, so its own rooms are skipped here
        // and its players below.
        if (newline == std::string::npos || !live.count(value.substr(0, newline))) continue;
        rooms.listings[listing[k].text] = Bytes(value.begin() + static_cast<std::ptrdiff_t>(newline) + 1, value.end());
      }
      const auto& presence = (*replies)[2 * i + 1].elements;
      for (std::size_t k = 0; k + 1 < presence.size(); k += 2)
        if (live.count(presence[k].text)) rooms.players += static_cast<int>(presence[k + 1].asInt());
    }
  }
  std::lock_guard lock(mutex_);
  remote_ = std::move(view);
}

// The script runs as one step in Redis and deletes only entries that still name this shard. If it
// fails for another server, the id stays in tb:shards and a later readView() tries again.
void RoomDirectory::sweep(const std::string& shard) {
  std::string why;
  auto reply = redis_.script(directory::kSweep, {}, {shard}, &why);
  if (!reply || reply->isError()) return;
  if (shard != config_.id && reply->asInt() >= 0)
    log("rooms: directory: server " + shard + " is gone; its " + std::to_string(reply->asInt()) +
        " room(s) left the directory");
}

}  // namespace tb::rooms
