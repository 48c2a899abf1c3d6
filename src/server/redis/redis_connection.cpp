/*
 * Sends commands to Redis over one hiredis connection, opened on demand and closed when a reply
 * cannot be read. script() goes through command(), which is a pipeline() of one, and pipeline()
 * calls ensureConnected() before it queues anything. Nullopt mostly means the transport failed,
 * while an error sent by Redis comes back as an ordinary reply. The context and retry time have no
 * lock, so a connection serves one thread at a time; the script digests are shared by all
 * connections and have a mutex.
 */
#include "server/redis/redis_connection.h"

#include <hiredis/hiredis.h>

#include <charconv>
#include <cstdlib>
#include <map>
#include <mutex>

namespace tb::redis {
namespace {

// Copies the whole tree, arrays by recursion, so the hiredis reply can be freed afterwards. Text
// is taken by length and may hold zero bytes; types without a case stay Nil.
RedisReply copyReply(const redisReply* r) {
  RedisReply out;
  switch (r->type) {
    case REDIS_REPLY_INTEGER:
      out.type = RedisReply::Type::Integer;
      out.integer = r->integer;
      break;
    case REDIS_REPLY_STRING:
      out.type = RedisReply::Type::String;
      out.text.assign(r->str, r->len);
      break;
    case REDIS_REPLY_STATUS:
      out.type = RedisReply::Type::Status;
      out.text.assign(r->str, r->len);
      break;
    case REDIS_REPLY_ERROR:
      out.type = RedisReply::Type::Error;
      out.text.assign(r->str, r->len);
      break;
    case REDIS_REPLY_ARRAY:
      out.type = RedisReply::Type::Array;
      out.elements.reserve(r->elements);
      for (std::size_t i = 0; i < r->elements; ++i) out.elements.push_back(copyReply(r->element[i]));
      break;
    default:
      break;
  }
  return out;
}

// 1500 ms becomes 1 s and 500000 µs.
timeval toTimeval(std::chrono::milliseconds ms) {
  timeval tv{};
  tv.tv_sec = static_cast<time_t>(ms.count() / 1000);
  tv.tv_usec = static_cast<suseconds_t>((ms.count() % 1000) * 1000);
  return tv;
}

// The whole text must be a number from 1 to 65535. `port` may be overwritten even on failure:
// 70000 is stored and then refused.
bool parsePort(std::string_view text, int& port) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
  return ec == std::errc() && end == text.data() + text.size() && port > 0 && port < 65536;
}

// Only queues the command: hiredis formats it into its output buffer, so these pointers into
// `args` need not outlive the call.
void appendArgs(redisContext* c, const std::vector<std::string>& args) {
  std::vector<const char*> argv;
  std::vector<std::size_t> lengths;
  argv.reserve(args.size());
  lengths.reserve(args.size());
  for (const auto& a : args) {
    argv.push_back(a.data());
    lengths.push_back(a.size());
  }
  redisAppendCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lengths.data());
}

}  // namespace

std::int64_t RedisReply::asInt(std::int64_t fallback) const {
  if (type == Type::Integer) return integer;
  if (type != Type::String) return fallback;
  std::int64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  return ec == std::errc() && end == text.data() + text.size() ? v : fallback;
}

std::optional<RedisAddress> parseRedisAddress(std::string_view text, std::string* why) {
  auto fail = [&](const char* reason) -> std::optional<RedisAddress> {
    if (why) *why = reason;
    return std::nullopt;
  };
  RedisAddress address;
  if (text.starts_with("redis://")) text.remove_prefix(8);
  // The last '@' ends the credentials and the first ':' in them starts the password, so a password
  // may contain both characters. A user name is ignored.
  if (const auto at = text.rfind('@'); at != std::string_view::npos) {
    std::string_view credentials = text.substr(0, at);
    if (const auto colon = credentials.find(':'); colon != std::string_view::npos)
      address.password = std::string(credentials.substr(colon + 1));
    text.remove_prefix(at + 1);
  }
  if (const auto slash = text.find('/'); slash != std::string_view::npos) text = text.substr(0, slash);
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos) {
    address.host = std::string(text);
  } else {
    address.host = std::string(text.substr(0, colon));
    if (!parsePort(text.substr(colon + 1), address.port)) return fail("the Redis port is not a port number");
  }
  if (address.host.empty()) return fail("the Redis address has no host");
  if (address.password.empty())
    if (const char* env = std::getenv("TOTTLEBEAR_REDIS_PASSWORD")) address.password = env;
  return address;
}

std::string describe(const RedisAddress& address) {
  return address.host + ":" + std::to_string(address.port) + (address.password.empty() ? "" : " (with a password)");
}

RedisConnection::RedisConnection(RedisAddress address, std::chrono::milliseconds timeout)
    : address_(std::move(address)), timeout_(timeout) {}

RedisConnection::~RedisConnection() { drop(); }

void RedisConnection::drop() {
  if (context_) redisFree(context_);
  context_ = nullptr;
}

bool RedisConnection::ensureConnected(std::string* why) {
  if (context_) return true;
  const auto now = std::chrono::steady_clock::now();
  // Only a failed connect or AUTH sets this pause; after a connection lost in pipeline() the next
  // call reconnects at once.
  if (now < retryAt_) {
    if (why) *why = "Redis at " + describe(address_) + " unreachable; retrying shortly";
    return false;
  }
  context_ = redisConnectWithTimeout(address_.host.c_str(), address_.port, toTimeval(timeout_));
  if (!context_ || context_->err) {
    if (why) *why = "cannot reach Redis at " + describe(address_) + ": " + (context_ ? context_->errstr : "no memory");
    drop();
    // Counted from before the attempt: a connect that used up a 500 ms timeout leaves about 500 ms
    // of pause.
    retryAt_ = now + std::chrono::seconds(1);
    return false;
  }
  redisSetTimeout(context_, toTimeval(timeout_));
  redisEnableKeepAlive(context_);
  if (!address_.password.empty()) {
    // This re-enters ensureConnected() through pipeline(), which returns at once because context_
    // is already set.
    auto reply = command({"AUTH", address_.password}, why);
    if (!reply || reply->isError()) {
      if (why && reply) *why = "Redis refused the password: " + reply->text;
      drop();
      retryAt_ = now + std::chrono::seconds(1);
      return false;
    }
  }
  return true;
}

std::optional<RedisReply> RedisConnection::command(const std::vector<std::string>& args, std::string* why) {
  auto replies = pipeline({args}, why);
  if (!replies) return std::nullopt;
  return std::move(replies->front());
}

std::optional<std::vector<RedisReply>> RedisConnection::pipeline(const std::vector<std::vector<std::string>>& commands,
                                                                 std::string* why) {
  if (!ensureConnected(why)) return std::nullopt;
  for (const auto& args : commands) appendArgs(context_, args);
  std::vector<RedisReply> replies;
  replies.reserve(commands.size());
  for (std::size_t i = 0; i < commands.size(); ++i) {
    void* raw = nullptr;
    if (redisGetReply(context_, &raw) != REDIS_OK || !raw) {
      // The message must be built before drop() frees the context. Closing also discards unread
      // replies, which would otherwise be taken for answers to later commands. Some of the
      // commands may still have run.
      if (why) *why = std::string("Redis connection lost: ") + (context_->errstr[0] ? context_->errstr : "no reply");
      drop();
      return std::nullopt;
    }
    replies.push_back(copyReply(static_cast<redisReply*>(raw)));
    freeReplyObject(raw);
  }
  return replies;
}

std::optional<RedisReply> RedisConnection::script(const std::string& source, const std::vector<std::string>& keys,
                                                  const std::vector<std::string>& args, std::string* why) {
  // Scripts are few and fixed: their digests are kept per process once Redis told them.
  static std::mutex mutex;
  // Keyed by the full source. The lock is not held while talking to Redis, so two threads may load
  // the same script; both get the same digest.
  static std::map<std::string, std::string> digests;
  std::string digest;
  {
    std::lock_guard lock(mutex);
    if (auto it = digests.find(source); it != digests.end()) digest = it->second;
  }
  // The second pass is for NOSCRIPT: the cleared digest makes it load the script again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (digest.empty()) {
      auto loaded = command({"SCRIPT", "LOAD", source}, why);
      if (!loaded) return std::nullopt;
      if (loaded->isError()) return loaded;
      digest = loaded->text;
      std::lock_guard lock(mutex);
      digests[source] = digest;
    }
    // The key count tells Redis where keys end and arguments begin: one key and two arguments give
    // "1" followed by three strings.
    std::vector<std::string> argv{"EVALSHA", digest, std::to_string(keys.size())};
    argv.insert(argv.end(), keys.begin(), keys.end());
    argv.insert(argv.end(), args.begin(), args.end());
    auto reply = command(argv, why);
    // A Redis that restarted has forgotten its scripts.
    if (reply && reply->isError() && reply->text.starts_with("NOSCRIPT")) {
      digest.clear();
      continue;
    }
    return reply;
  }
  return std::nullopt;
}

}  // namespace tb::redis
