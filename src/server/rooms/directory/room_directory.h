#pragma once
// The rooms directory shared by a fleet of rooms servers through Redis: which server holds which
// room name, the rooms every server lists, and how many players each has. Each server stays the
// only authority for its own rooms; the directory only says where a room is.
//
// Redis is talked to on a thread of the directory's own, never on the rooms logic thread: the
// logic queues requests and reads the latest view, and never waits on the network for Redis.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "server/redis/redis_connection.h"
#include "server/rooms/directory/shard_config.h"

namespace tb::rooms {

using Bytes = std::vector<std::uint8_t>;

struct ShardAddress {
  std::string host;
  int port = 0;
};

// The answer to a claim or a lookup, handed back to the logic thread in request order.
struct DirectoryAnswer {
  enum class Kind {
    Claimed,      // the name is ours now; `order` is its place in the fleet's creation order
    Taken,        // another server holds the name (`holder` unset when that server is gone)
    Found,        // the room lives on `holder` (unset when that server is gone)
    Missing,      // no server holds the name
    Unavailable,  // Redis could not be asked
  };
  std::uint64_t token = 0;
  Kind kind = Kind::Unavailable;
  std::uint64_t order = 0;
  std::optional<ShardAddress> holder;
  bool holderIsSelf = false;
};

// What the other servers list, per application version.
struct RemoteRooms {
  std::map<std::string, Bytes> listings;  // room name -> encoded listing
  int players = 0;                        // on the other live servers
};
// Another live server and how many players it has in all.
struct ShardLoad {
  std::string id;
  ShardAddress address;
  int players = 0;
};
struct RemoteView {
  std::map<std::string, RemoteRooms> apps;  // by application version
  std::vector<ShardLoad> shards;
};

class RoomDirectory {
 public:
  explicit RoomDirectory(ShardConfig config);
  ~RoomDirectory();
  RoomDirectory(const RoomDirectory&) = delete;
  RoomDirectory& operator=(const RoomDirectory&) = delete;

  // Starts the Redis thread; `boundPort` is told to clients when the config names no port.
  void start(std::uint16_t boundPort);
  // Takes this server's rooms out of the directory and stops the thread.
  void stop();

  // Logic thread; none of these waits for Redis.
  void claim(std::uint64_t token, const std::string& app, const std::string& name);
  void lookup(std::uint64_t token, const std::string& app, const std::string& name);
  void release(const std::string& app, const std::string& name);
  // The room as the lobby lists it, or nullopt when it is not listed (hidden).
  void publish(const std::string& app, const std::string& name, std::optional<Bytes> listing);
  void setPlayers(const std::string& app, int players);
  void setLoad(int players);  // every player on this server, of any version
  std::vector<DirectoryAnswer> takeAnswers();
  bool waiting() const;  // requests not answered yet
  // Empty while Redis is away: rooms of other servers cannot be reached then.
  std::shared_ptr<const RemoteView> remote() const;
  bool available() const;

  const ShardConfig& config() const { return config_; }

 private:
  struct Request {
    enum class Kind { Claim, Lookup, Release } kind;
    std::uint64_t token = 0;
    std::string app;
    std::string name;
  };

  void ask(Request request);  // a request that is answered
  void run();
  void serve(Request& request);
  void heartbeat();
  void readView(std::vector<std::string> apps);
  void sweep(const std::string& shard);
  void resync();
  void setAvailable(bool available, const std::string& why);
  void answer(DirectoryAnswer a);
  std::string address() const;

  ShardConfig config_;
  redis::RedisConnection redis_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::deque<Request> requests_;
  std::vector<DirectoryAnswer> answers_;
  std::size_t unanswered_ = 0;
  // Listings to write: latest value per room, applied at the next heartbeat.
  std::map<std::pair<std::string, std::string>, std::optional<Bytes>> toPublish_;
  std::map<std::string, int> players_;
  int load_ = 0;
  std::shared_ptr<const RemoteView> remote_ = std::make_shared<RemoteView>();
  bool available_ = false;

  // The Redis thread's own.
  std::thread thread_;
  std::uint16_t port_ = 0;
  std::set<std::pair<std::string, std::string>> claimed_;                 // names this server holds
  std::map<std::pair<std::string, std::string>, std::string> published_;  // what Redis lists for us
  bool wasAvailable_ = false;
  bool loggedTrouble_ = false;
};

}  // namespace tb::rooms
