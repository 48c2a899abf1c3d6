/*
 * Gives tests raw bytes over a loopback socket, with each wait bounded by a deadline. A failed
 * connect leaves fd_ at -1: send then returns false, and since poll ignores negative descriptors
 * the two reading methods simply run into their timeout.
 */
#include "game_services/raw_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace tb::test {

RawConnection::RawConnection(int port) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Turns off Nagle's algorithm, so small pieces go out as they are written instead of being held
  // back and merged.
  int yes = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

RawConnection::~RawConnection() {
  if (fd_ >= 0) ::close(fd_);
}

bool RawConnection::send(std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; SIGPIPE would end
    // the test process. The kernel may take fewer bytes than offered, hence the loop.
    const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

namespace {

// True when `text` holds a whole response: its head and as much body as Content-Length says.
bool complete(const std::string& text) {
  const auto end = text.find("\r\n\r\n");
  if (end == std::string::npos) return false;
  const auto field = text.find("Content-Length: ");
  // Without the field in the head, the head alone counts as complete.
  if (field == std::string::npos || field > end) return true;
  const auto length = std::strtoul(text.c_str() + field + 16, nullptr, 10);
  // With the blank line found at 40 and a length of 5, the text is whole at 40 + 4 + 5 = 49 bytes.
  return text.size() >= end + 4 + length;
}

}  // namespace

std::string RawConnection::readResponse(std::chrono::milliseconds timeout) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  char chunk[4096];
  while (!complete(text)) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Measured against a fixed deadline, so a server that trickles bytes can't extend the wait.
    if (left.count() <= 0) break;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
  }
  return text;
}

int RawConnection::status(const std::string& response) {
  // In "HTTP/1.1 431" the status begins at index 9 and ends at 12, the shortest text accepted.
  if (response.rfind("HTTP/1.", 0) != 0 || response.size() < 12) return 0;
  return std::atoi(response.c_str() + 9);
}

bool RawConnection::closedByServer(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  char chunk[4096];
  while (true) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    // 0 is an orderly close and a negative result an error such as a reset; both count as closed.
    // Data that arrives earlier is discarded.
    if (n <= 0) return true;
  }
}

}  // namespace tb::test
