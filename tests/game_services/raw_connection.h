#pragma once
// A plain TCP connection to a loopback server, for requests no well-behaved client would send:
// heads sent a line at a time, endless headers, bodies past the limit.
#include <chrono>
#include <string>
#include <string_view>

namespace tb::test {

class RawConnection {
 public:
  explicit RawConnection(int port);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool connected() const { return fd_ >= 0; }
  // False once the server has closed or reset the connection.
  bool send(std::string_view bytes);
  // Reads until the server closes, a whole response is in (head and Content-Length body), or
  // `timeout` passes. Empty when nothing came.
  std::string readResponse(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // The status of a response text ("HTTP/1.1 431 ..."), 0 when there is none.
  static int status(const std::string& response);
  // True when the server closed the connection within `timeout` (after any answer).
  bool closedByServer(std::chrono::milliseconds timeout);

 private:
  int fd_ = -1;
};

}  // namespace tb::test
