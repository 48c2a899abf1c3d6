#pragma once
// One connection to Redis (hiredis, blocking, with timeouts), for the servers that share state
// through it: rate limits across services processes, the rooms directory across shards. Every
// command goes as an argument vector, never as text assembled from input. A failed command
// closes the connection; the next one reconnects.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct redisContext;

namespace tb::redis {

struct RedisAddress {
  std::string host = "127.0.0.1";
  int port = 6379;
  std::string password;  // empty: no AUTH
};

// "HOST:PORT", "redis://HOST:PORT" or "redis://:PASSWORD@HOST:PORT". The password may also come
// from the environment (TOTTLEBEAR_REDIS_PASSWORD), which keeps it off the command line.
std::optional<RedisAddress> parseRedisAddress(std::string_view text, std::string* why = nullptr);
// The address without its password, for log lines.
std::string describe(const RedisAddress& address);

// A reply, copied out of hiredis's.
struct RedisReply {
  enum class Type { Nil, Integer, String, Status, Array, Error };
  Type type = Type::Nil;
  std::int64_t integer = 0;
  std::string text;  // string, status or error
  std::vector<RedisReply> elements;

  bool isNil() const { return type == Type::Nil; }
  bool isError() const { return type == Type::Error; }
  // The reply as a number: an integer, or a string holding one; `fallback` otherwise.
  std::int64_t asInt(std::int64_t fallback = 0) const;
};

class RedisConnection {
 public:
  explicit RedisConnection(RedisAddress address, std::chrono::milliseconds timeout = std::chrono::milliseconds(500));
  ~RedisConnection();
  RedisConnection(const RedisConnection&) = delete;
  RedisConnection& operator=(const RedisConnection&) = delete;

  // Nullopt when Redis cannot be reached or the connection broke (`why` says how); an error
  // reply from Redis is a reply of type Error.
  std::optional<RedisReply> command(const std::vector<std::string>& args, std::string* why = nullptr);
  // Several commands in one round trip; nullopt when any reply could not be read.
  std::optional<std::vector<RedisReply>> pipeline(const std::vector<std::vector<std::string>>& commands,
                                                  std::string* why = nullptr);
  // EVALSHA of a script, loading it on first use and after Redis forgot it.
  std::optional<RedisReply> script(const std::string& source, const std::vector<std::string>& keys,
                                   const std::vector<std::string>& args, std::string* why = nullptr);

  bool connected() const { return context_ != nullptr; }
  const RedisAddress& address() const { return address_; }

 private:
  bool ensureConnected(std::string* why);
  void drop();

  RedisAddress address_;
  std::chrono::milliseconds timeout_;
  redisContext* context_ = nullptr;
  // After a failed connect, wait before trying again, so an absent Redis costs no timeout per call.
  std::chrono::steady_clock::time_point retryAt_{};
};

}  // namespace tb::redis
