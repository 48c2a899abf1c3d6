// Clients that are slow, idle, oversized or simply wrong: each costs the server a small, bounded
// amount, is answered as documented, and never keeps anyone else waiting.
#include <atomic>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "game_services/raw_connection.h"
#include "game_services/services_fixture.h"
#include "platform/core/log.h"

namespace tb::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// No blank line ends this head, so the server has to keep waiting for more of it; kHealth ends
// with one and is a complete request.
constexpr std::string_view kPartialHead = "GET /v1/health HTTP/1.1\r\nHost: test\r\n";
constexpr std::string_view kHealth = "GET /v1/health HTTP/1.1\r\nHost: test\r\n\r\n";

// The server runs inside the test process, so its memory is counted here too. The kernel gives
// VmRSS in kB, hence the 1024; stoul skips the padding and stops at the unit. Answers 0 when the
// line cannot be read.
std::size_t residentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stoul(line.substr(6)) * 1024;
  return 0;
}

class Limits : public ServicesOnEveryStorage {
 protected:
  // Waits (up to a generous bound) for the server's side of the connections to settle.
  bool serverSees(int open, int idle) {
    // The server updates its counts on its own threads, so they are polled. Both numbers must
    // match in one snapshot; idle connections count as open too.
    const auto deadline = Clock::now() + 10s;
    for (;;) {
      const auto seen = server_->connections();
      if (seen.open == open && seen.idle == idle) return true;
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(2ms);
    }
  }
  // Sends `first` on each connection and reads nothing back. Failures are only recorded, so the
  // result holds `count` entries either way; a connection stays open as long as its entry lives.
  std::vector<std::unique_ptr<RawConnection>> open(int count, std::string_view first) {
    std::vector<std::unique_ptr<RawConnection>> out;
    for (int i = 0; i < count; ++i) {
      out.push_back(std::make_unique<RawConnection>(server_->port()));
      EXPECT_TRUE(out.back()->connected());
      EXPECT_TRUE(out.back()->send(first));
    }
    return out;
  }
};

// Fewer handler threads than slow clients, and heads that may take minutes: a server that gave
// each connection a thread could answer nobody else before some of them gave up.
void fewThreadsLongHeads(services::ServicesConfig& c) {
  c.workerThreads = 2;
  c.headTimeout = 120s;
}

TEST_P(Limits, SlowHeadsHoldNoThreadAndOthersAreAnsweredAtOnce) {
  restart(fewThreadsLongHeads);
  // Sixteen unfinished heads against two handler threads: if each head held a thread, two of them
  // would already block the health call below.
  auto slow = open(16, kPartialHead);
  std::atomic<bool> stop{false};
  std::thread trickle([&] {
    for (int line = 0; !stop; ++line) {
      for (auto& c : slow) c->send("X-Slow-" + std::to_string(line) + ": 1\r\n");
      std::this_thread::sleep_for(200ms);
    }
  });
  // Time for the trickle to send a line or two, so the heads are truly in progress when the call
  // is made.
  std::this_thread::sleep_for(300ms);
  const HttpReply reply = call("GET", "/v1/health");
  // The flag must be set before the join, or the thread never ends; the join comes before the
  // reads below, so that only one thread uses the connections.
  stop = true;
  trickle.join();
  EXPECT_EQ(reply.status, 200) << "16 trickling clients must not delay anyone else";
  for (auto& c : slow) EXPECT_EQ(c->readResponse(1ms), "") << "answered while every slow head still waits";
}

TEST_P(Limits, AHeadThatTakesTooLongIsAnswered408AndASilentConnectionClosed) {
  restart([](services::ServicesConfig& c) { c.headTimeout = 1s; });
  RawConnection silent(server_->port());
  RawConnection trickling(server_->port());
  ASSERT_TRUE(trickling.send(kPartialHead));
  std::string answer;
  // The sender stays busy, a line every 200 ms, until it is answered or the ten seconds of the
  // default head timeout are near: the configured second covers the whole head, not each line.
  const auto start = Clock::now();
  for (int line = 0; answer.empty() && Clock::now() - start < 8s; ++line) {
    trickling.send("X-Slow-" + std::to_string(line) + ": 1\r\n");  // well inside any idle timeout
    // The read doubles as the pause between lines: it waits up to 200 ms for an answer and comes
    // back empty when there is none.
    answer = trickling.readResponse(200ms);
  }
  EXPECT_EQ(RawConnection::status(answer), 408) << "the deadline covers the whole head, however busy the sender\n"
                                                << answer;
  // This connection never sent a byte. The check accepts an answer before the close, so it is the
  // close alone that counts.
  EXPECT_TRUE(silent.closedByServer(8s));
}

TEST_P(Limits, IdleKeptConnectionsHoldNoThread) {
  restart([](services::ServicesConfig& c) {
    fewThreadsLongHeads(c);
    c.keepAliveSeconds = 120;
  });
  auto idle = open(16, kHealth);
  // Reading the whole answer finishes the request, which leaves the connection kept alive with
  // nothing pending.
  for (auto& c : idle) ASSERT_EQ(RawConnection::status(c->readResponse()), 200);
  EXPECT_EQ(call("GET", "/v1/health").status, 200) << "16 idle keep-alive connections must not delay anyone else";
  ASSERT_TRUE(idle.front()->send(kHealth));
  EXPECT_EQ(RawConnection::status(idle.front()->readResponse()), 200) << "and they stay usable";
}

TEST_P(Limits, AtTheCapTheLongestIdleMakesRoomAndWithNoneIdleNewcomersGet503) {
  restart([](services::ServicesConfig& c) {
    c.keepAliveSeconds = 30;
    c.limits.maxConnections = 4;
  });
  std::vector<std::unique_ptr<RawConnection>> idle;
  for (int i = 0; i < 4; ++i) {
    idle.push_back(std::make_unique<RawConnection>(server_->port()));
    ASSERT_TRUE(idle.back()->send(kHealth));
    ASSERT_EQ(RawConnection::status(idle.back()->readResponse()), 200);
    // Waiting for each one to turn idle before opening the next fixes their order by idle time, so
    // the front is the longest idle.
    ASSERT_TRUE(serverSees(i + 1, i + 1)) << "the server marks it idle just after answering";
  }
  // This is the fifth connection at a cap of four, so one idle connection has to go for it to be
  // answered.
  EXPECT_EQ(call("GET", "/v1/health").status, 200);
  EXPECT_TRUE(idle.front()->closedByServer(8s)) << "the one idle the longest gave up its place";
  ASSERT_TRUE(idle.back()->send(kHealth));
  EXPECT_EQ(RawConnection::status(idle.back()->readResponse()), 200) << "the others are still served";

  idle.clear();
  // Without this wait the old connections could still count towards the cap when the next four
  // arrive.
  ASSERT_TRUE(serverSees(0, 0)) << "the server saw them go";
  auto busy = open(4, kPartialHead);
  // Connections with an unfinished head are open but not idle, so none of them can make room for
  // the next caller.
  ASSERT_TRUE(serverSees(4, 0)) << "four heads being read";
  HttpReply refused = call("GET", "/v1/health");
  EXPECT_EQ(refused.status, 503);
  EXPECT_EQ(refused.code(), "server_busy");
}

TEST_P(Limits, EndlessHeadersAreCutOffAndMemoryStaysFlat) {
  constexpr std::size_t kPerConnection = 200u << 20;
  // Each line is 1010 bytes, so the loop stops at 65 lines, or 65650 bytes, just past 64 KB.
  std::string lines;
  while (lines.size() < 64 * 1024) lines += "X-Fill: " + std::string(1000, 'a') + "\r\n";
  std::vector<std::thread> senders;
  // Growth over what the process held before: the test binary itself is far larger under the
  // address sanitizer (over 400 MB resident) than in a normal build (under 20 MB).
  const std::size_t before = residentBytes();
  std::atomic<std::size_t> peak{before};
  for (int i = 0; i < 4; ++i) {
    senders.emplace_back([&] {
      RawConnection c(server_->port());
      std::size_t sent = 0;
      // A failed send means the server has cut the connection, which ends the loop; the 200 MB is
      // only the bound for a server that never does.
      for (bool ok = c.send(kPartialHead); ok && sent < kPerConnection; sent += lines.size()) {
        ok = c.send(lines);
        // Samples on the first block and then every 64 blocks, about every 4 MB sent, since
        // reading the status file each time would be slow.
        if ((sent / lines.size()) % 64 == 0) peak = std::max(peak.load(), residentBytes());
      }
    });
  }
  for (auto& t : senders) t.join();
  peak = std::max(peak.load(), residentBytes());
  // Keeping all the headers would take about 800 MB, far over this bound. The peak starts at
  // `before` and is never stored lower, so the unsigned subtraction cannot wrap.
  EXPECT_LT(peak.load() - before, 300u << 20) << "4 x 200 MB of headers sent";
  EXPECT_EQ(call("GET", "/v1/health").status, 200);
}

// One bad request as raw bytes, with the status and error code it must get; `what` names the case
// in failure messages.
struct Refusal {
  const char* what;
  std::string request;
  int status;
  const char* code;
};

std::string chunked(std::size_t total) {
  std::string out = "POST /v1/accounts HTTP/1.1\r\nHost: test\r\nTransfer-Encoding: chunked\r\n\r\n";
  const std::string chunk(8192, 'x');
  for (std::size_t sent = 0; sent < total; sent += chunk.size()) out += "2000\r\n" + chunk + "\r\n";
  return out + "0\r\n\r\n";
}

// Sizes come from the configured limits, so the cases stay just over them when the limits change.
// With the Host line, the loop gives two fields more than allowed.
std::vector<Refusal> refusals(const services::ServicesConfig& config) {
  std::string manyFields = "GET /v1/health HTTP/1.1\r\nHost: test\r\n";
  for (std::size_t i = 0; i <= config.limits.maxHeaderFields; ++i) manyFields += "X-" + std::to_string(i) + ": 1\r\n";
  // The replace swaps the ten characters of "/v1/health" after "GET ". The overlong request line
  // has no line end at all, and the sized body is never sent: its declared length alone must be
  // enough to refuse it.
  return {
      {"no such endpoint", std::string(kHealth).replace(4, 10, "/v1/nowhere"), 404, "not_found"},
      {"wrong method", "DELETE /v1/health HTTP/1.1\r\nHost: test\r\n\r\n", 405, "method_not_allowed"},
      {"too many header fields", manyFields + "\r\n", 431, "headers_too_large"},
      {"one huge header",
       "GET /v1/health HTTP/1.1\r\nX-Big: " + std::string(config.limits.maxHeadBytes, 'b') + "\r\n\r\n", 431,
       "headers_too_large"},
      {"long target",
       "GET /v1/health?token=SECRET&x=" + std::string(config.limits.maxTargetBytes, 'a') +
           " HTTP/1.1\r\nHost: test\r\n\r\n",
       414, "uri_too_long"},
      {"request line longer than the whole head",
       "GET /v1/health?token=SECRET&x=" + std::string(config.limits.maxHeadBytes + 10, 'a'), 414, "uri_too_long"},
      {"chunked body over the limit", chunked(config.limits.maxBodyBytes + 8192), 413, "payload_too_large"},
      {"sized body over the limit",
       "POST /v1/accounts HTTP/1.1\r\nContent-Length: " + std::to_string(config.limits.maxBodyBytes + 1) + "\r\n\r\n",
       413, "payload_too_large"},
      {"not HTTP", "HELLO THERE\r\n\r\n", 400, "invalid_request"},
  };
}

TEST_P(Limits, RefusalsAreAnsweredInJsonLoggedOnceAndChargedToTheSender) {
  const auto cases = refusals(config_);
  restart([&](services::ServicesConfig& c) {
    c.limits.requestsPerSecond = 0.001;
    // The burst covers exactly one request per case, and a refill of 0.001 per second takes 1000
    // seconds for the next, so the call after the loop finds nothing left.
    c.limits.requestBurst = static_cast<double>(cases.size());
  });
  LogBook book;
  for (const auto& c : cases) {
    RawConnection connection(server_->port());
    // The result is ignored because the server may answer and close before it has taken the whole
    // request.
    connection.send(c.request);
    const std::string answer = connection.readResponse();
    EXPECT_EQ(RawConnection::status(answer), c.status) << c.what << ": " << answer.substr(0, 200);
    // With no blank line in the answer, npos + 4 wraps round to 3, and min keeps the start in
    // range even for an empty answer. Parsing without exceptions then yields a non-object, which
    // fails the comparison below instead of throwing.
    const Json body = Json::parse(answer.substr(std::min(answer.size(), answer.find("\r\n\r\n") + 4)), nullptr, false);
    EXPECT_EQ(body.is_object() ? body["error"].value("code", "") : "", c.code) << c.what;
    EXPECT_EQ(book.countContaining("-> " + std::to_string(c.status) + " " + c.code), 1) << c.what;
    // Some cases share a status and code, such as the two 413s, so the lines of one must not count
    // for the next.
    book.clear();
  }
  EXPECT_EQ(call("GET", "/v1/health").code(), "rate_limited") << "every refusal took from the same budget";
  for (const auto& line : book.lines()) EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
}

TEST_P(Limits, AnExpectedBodyIsInvitedWithContinue) {
  RawConnection c(server_->port());
  const std::string body = R"({"displayName": "Patient", "password": "long enough"})";
  ASSERT_TRUE(c.send("POST /v1/accounts HTTP/1.1\r\nHost: test\r\nExpect: 100-continue\r\nContent-Length: " +
                     std::to_string(body.size()) + "\r\n\r\n"));
  // The body is held back until the interim 100 arrives; the final 201 comes on the same
  // connection once it is sent.
  EXPECT_EQ(RawConnection::status(c.readResponse()), 100);
  ASSERT_TRUE(c.send(body));
  EXPECT_EQ(RawConnection::status(c.readResponse()), 201);
}

INSTANTIATE_TEST_SUITE_P(Storage, Limits, everyStorage(), storageName);

}  // namespace
}  // namespace tb::test
