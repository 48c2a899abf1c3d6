#pragma once
// The directory's keys in Redis and the scripts that change several of them at once. A room
// is named by its "member", "<length of app>:<app><name>", so no app version and room name can
// run into another pair's key. The scripts build the same keys (one Redis, no cluster).
//
//   tb:shards                  set of server ids that registered
//   tb:shard:<id>              "host:port" of a live server, expiring unless refreshed
//   tb:shard-rooms:<id>        set of members a server holds (for sweeping it)
//   tb:room:<member>           id of the server holding the room name
//   tb:order:<app>             the fleet's creation counter of an app version
//   tb:listing:<app>           hash room name -> "<id>\n<encoded listing>" of listed rooms
//   tb:presence:<app>          hash server id -> players on it
//   tb:apps                    set of app versions with presence
//   tb:load                    hash server id -> players on it, of every version
#include <string>

namespace tb::rooms::directory {

inline std::string member(const std::string& app, const std::string& name) {
  return std::to_string(app.size()) + ":" + app + name;
}
inline std::string roomKey(const std::string& app, const std::string& name) { return "tb:room:" + member(app, name); }
inline std::string shardKey(const std::string& id) { return "tb:shard:" + id; }
inline std::string shardRoomsKey(const std::string& id) { return "tb:shard-rooms:" + id; }
inline std::string orderKey(const std::string& app) { return "tb:order:" + app; }
inline std::string listingKey(const std::string& app) { return "tb:listing:" + app; }
inline std::string presenceKey(const std::string& app) { return "tb:presence:" + app; }
inline constexpr const char* kShards = "tb:shards";
inline constexpr const char* kApps = "tb:apps";
inline constexpr const char* kLoad = "tb:load";

// KEYS room, shard-rooms, order; ARGV id, member. {1, order} when the name is ours now,
// {0, holder, "host:port" or ""} when another server holds it.
inline constexpr const char* kClaim = R"(
local holder = redis.call('GET', KEYS[1])
if holder and holder ~= ARGV[1] then
  return {0, holder, redis.call('GET', 'tb:shard:' .. holder) or ''}
end
redis.call('SET', KEYS[1], ARGV[1])
redis.call('SADD', KEYS[2], ARGV[2])
return {1, redis.call('INCR', KEYS[3])}
)";

// KEYS room. {0} when nobody holds it, else {1, holder, "host:port" or ""}.
inline constexpr const char* kLookup = R"(
local holder = redis.call('GET', KEYS[1])
if not holder then return {0} end
return {1, holder, redis.call('GET', 'tb:shard:' .. holder) or ''}
)";

// KEYS room, shard-rooms, listing; ARGV id, member, name. Only the holder's own entries go.
inline constexpr const char* kRelease = R"(
if redis.call('GET', KEYS[1]) == ARGV[1] then
  redis.call('DEL', KEYS[1])
  local listed = redis.call('HGET', KEYS[3], ARGV[3])
  if listed and string.sub(listed, 1, #ARGV[1] + 1) == ARGV[1] .. '\n' then
    redis.call('HDEL', KEYS[3], ARGV[3])
  end
end
redis.call('SREM', KEYS[2], ARGV[2])
return 1
)";

// ARGV id. Everything a server held leaves the directory: its names, listings and presence.
inline constexpr const char* kSweep = R"(
local id = ARGV[1]
local members = redis.call('SMEMBERS', 'tb:shard-rooms:' .. id)
for _, m in ipairs(members) do
  local colon = string.find(m, ':', 1, true)
  local n = tonumber(string.sub(m, 1, colon - 1))
  local app = string.sub(m, colon + 1, colon + n)
  local name = string.sub(m, colon + n + 1)
  local key = 'tb:room:' .. m
  if redis.call('GET', key) == id then redis.call('DEL', key) end
  local listing = 'tb:listing:' .. app
  local listed = redis.call('HGET', listing, name)
  if listed and string.sub(listed, 1, #id + 1) == id .. '\n' then redis.call('HDEL', listing, name) end
end
redis.call('DEL', 'tb:shard-rooms:' .. id)
for _, app in ipairs(redis.call('SMEMBERS', 'tb:apps')) do redis.call('HDEL', 'tb:presence:' .. app, id) end
redis.call('HDEL', 'tb:load', id)
redis.call('SREM', 'tb:shards', id)
return #members
)";

}  // namespace tb::rooms::directory
