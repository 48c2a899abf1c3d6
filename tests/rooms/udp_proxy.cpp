/*
 * Relays datagrams both ways on one worker thread. Whatever a socket receives goes through
 * schedule, which may drop it or queue one or two copies with a due time; run then sends the
 * copies that are due. The queue, the faults and the random generator are guarded by the mutex,
 * since setFaults is called from outside the worker. The sockets are used by the worker alone
 * until the destructor has joined it.
 */
#include "rooms/udp_proxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <queue>
#include <random>
#include <vector>

namespace tb::rooms::testing {
namespace {

using Clock = std::chrono::steady_clock;

int loopbackSocket() {
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  // Non-blocking, because run reads each socket until it is empty and the last read must return
  // instead of hanging.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
  return fd;
}

bool sameAddress(const sockaddr_in& a, const sockaddr_in& b) {
  return a.sin_port == b.sin_port && a.sin_addr.s_addr == b.sin_addr.s_addr;
}

}  // namespace

struct UdpProxy::State {
  struct Upstream {
    int fd;
    sockaddr_in client;
  };
  struct Pending {
    Clock::time_point due;
    int fd;
    sockaddr_in to;
    std::vector<std::uint8_t> data;
    // Together with std::greater this puts the earliest due time on top: of copies due in 7 ms and
    // 2 ms, the one due in 2 ms comes out first.
    bool operator>(const Pending& o) const { return due > o.due; }
  };

  int listen = -1;
  sockaddr_in server{};
  std::vector<Upstream> upstreams;
  std::priority_queue<Pending, std::vector<Pending>, std::greater<>> pending;

  std::mutex mutex;
  LinkFaults faults;
  std::mt19937 rng;

  void schedule(int fd, const sockaddr_in& to, const std::uint8_t* data, std::size_t size) {
    std::lock_guard lock(mutex);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    // The draw lies in [0, 1), so a drop of 0.0 loses nothing and 1.0 loses everything. The fate
    // is settled on arrival, so new faults don't touch what is already queued.
    if (faults.blackhole || chance(rng) < faults.drop) return;
    const int copies = chance(rng) < faults.duplicate ? 2 : 1;
    // The distribution needs its upper bound to be no smaller than its lower one. With a minimum
    // of 20 and a maximum left at 0, the hold is exactly 20 ms.
    std::uniform_int_distribution<int> delay(faults.minDelayMs, std::max(faults.minDelayMs, faults.maxDelayMs));
    for (int i = 0; i < copies; ++i)
      pending.push(Pending{Clock::now() + std::chrono::milliseconds(delay(rng)), fd, to,
                           std::vector<std::uint8_t>(data, data + size)});
  }
};

UdpProxy::UdpProxy(std::uint16_t serverPort, unsigned seed) : state_(std::make_unique<State>()) {
  state_->rng.seed(seed);
  state_->listen = loopbackSocket();
  sockaddr_in bound{};
  socklen_t len = sizeof bound;
  getsockname(state_->listen, reinterpret_cast<sockaddr*>(&bound), &len);
  port_ = ntohs(bound.sin_port);
  state_->server.sin_family = AF_INET;
  state_->server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  state_->server.sin_port = htons(serverPort);
  // Started last, because run uses the sockets, the server address and the seeded generator at
  // once.
  thread_ = std::thread([this] { run(); });
}

UdpProxy::~UdpProxy() {
  stop_ = true;
  // The worker must be gone before its sockets are closed. It notices stop_ after a poll of at
  // most 5 ms, and copies still queued are discarded.
  thread_.join();
  for (auto& u : state_->upstreams) close(u.fd);
  close(state_->listen);
}

void UdpProxy::setFaults(const LinkFaults& faults) {
  std::lock_guard lock(state_->mutex);
  state_->faults = faults;
}

void UdpProxy::run() {
  State& s = *state_;
  std::uint8_t buf[65536];
  while (!stop_) {
    std::vector<pollfd> fds{{s.listen, POLLIN, 0}};
    for (auto& u : s.upstreams) fds.push_back({u.fd, POLLIN, 0});
    int timeout = 5;
    {
      std::lock_guard lock(s.mutex);
      if (!s.pending.empty()) {
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(s.pending.top().due - Clock::now()).count();
        // Sleeps until the next copy is due, within 0 to 5 ms: one due in 40 ms gives 5, an
        // overdue one gives 0.
        timeout = static_cast<int>(std::clamp<long long>(wait, 0, 5));
      }
    }
    poll(fds.data(), fds.size(), timeout);

    sockaddr_in from{};
    socklen_t len = sizeof from;
    ssize_t n;
    while ((n = recvfrom(s.listen, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len)) > 0) {
      State::Upstream* up = nullptr;
      for (auto& u : s.upstreams)
        if (sameAddress(u.client, from)) up = &u;
      if (!up) {
        s.upstreams.push_back({loopbackSocket(), from});
        // Adding to the vector may move its elements, so the pointer is taken after the push and
        // looked up afresh for the next datagram.
        up = &s.upstreams.back();
      }
      s.schedule(up->fd, s.server, buf, static_cast<std::size_t>(n));
      len = sizeof from;
    }
    // Replies leave through the listening socket, so the client sees them come from the port it
    // sent to.
    for (auto& u : s.upstreams)
      while ((n = recv(u.fd, buf, sizeof buf, 0)) > 0) s.schedule(s.listen, u.client, buf, static_cast<std::size_t>(n));

    // Taken after the reads, since schedule locks the same mutex and it can't be locked twice by
    // one thread.
    std::lock_guard lock(s.mutex);
    while (!s.pending.empty() && s.pending.top().due <= Clock::now()) {
      const State::Pending& p = s.pending.top();
      sendto(p.fd, p.data.data(), p.data.size(), 0, reinterpret_cast<const sockaddr*>(&p.to), sizeof p.to);
      // Counts copies sent in both directions, so a duplicated datagram adds two.
      ++forwarded_;
      s.pending.pop();
    }
  }
}

}  // namespace tb::rooms::testing
