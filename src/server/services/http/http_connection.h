#pragma once
// One client connection: reads requests under the limits and deadlines, answers them, and waits
// idle between them. Every step is asynchronous on the one thread that serves it, so a slow or
// silent client holds no thread; only a running handler does.
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "server/services/http/connection_registry.h"
#include "server/services/http/http_handler.h"
#include "server/services/http/http_server_options.h"
#include "server/services/http/request_reading.h"

namespace tb::services {

struct ConnectionShared {
  const HttpServerOptions& options;
  HttpHandler& handler;
  ConnectionRegistry& registry;
};

class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
 public:
  using Socket = boost::asio::ip::tcp::socket;
  HttpConnection(Socket socket, ConnectionShared& shared, std::string address);
  ~HttpConnection();

  // Serves the connection as `id` of the registry.
  void start(std::uint64_t id);
  // From any thread: closes at once (a running handler finishes; its answer is dropped).
  void close();
  // Instead of start(), for a connection the registry refused: answers 503 and closes.
  void turnAway();

 private:
  enum class Phase { Idle, Head, Body, Handling, Writing, Draining, Closed };
  using Error = boost::system::error_code;

  void readHead();
  void onHead(const Error& error);
  void readBody();
  void onBody(const Error& error);
  void failed(const Error& error);
  void refuse(int status);
  void dispatch();
  void respond(HttpResponse response, bool keepAlive);
  void onWritten(const Error& error, bool keepAlive);
  void waitIdle();
  void onReadable(const Error& error);
  void linger();
  void drain();
  void arm(std::chrono::seconds timeout);
  void onTimeout();
  void closeNow();
  std::string_view buffered() const;

  Socket socket_;
  boost::asio::steady_timer timer_;
  ConnectionShared& shared_;
  const std::string address_;
  std::uint64_t id_ = 0;
  Phase phase_ = Phase::Head;
  bool timedOut_ = false;
  std::size_t drained_ = 0;
  std::uint64_t timerGeneration_ = 0;
  boost::beast::flat_buffer buffer_;
  std::optional<RequestParser> parser_;
  boost::beast::http::response<boost::beast::http::string_body> response_;
};

}  // namespace tb::services
