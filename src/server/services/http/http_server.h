#pragma once
// The HTTP/1.1 server of the game-services API: Boost.Beast on Asio. Every connection is read
// and written asynchronously, so slow and idle clients hold no thread, only a small buffer; the
// registry caps connections in total and per address, and requests are bounded by the limits
// and deadlines of HttpServerOptions. Each serving thread runs its own io_context and keeps the
// connections given to it, so a request is read, handled and answered on one thread without
// hand-offs; one more thread accepts.
#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/services/http/connection_registry.h"
#include "server/services/http/http_connection.h"
#include "server/services/http/http_handler.h"
#include "server/services/http/http_server_options.h"

namespace tb::services {

class HttpServer {
 public:
  HttpServer(HttpServerOptions options, HttpHandler& handler);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds and serves on threads of its own. False, with the reason in `error`, when the address
  // cannot be bound.
  bool start(std::string& error);
  // Closes every connection and waits for running handlers. Safe to call twice.
  void stop();
  int port() const { return port_; }
  int connections() const { return registry_.size(); }
  int idleConnections() const { return registry_.idleCount(); }

 private:
  void accept();
  void admit(HttpConnection::Socket socket);
  void logThrottled(const std::string& line);

  const HttpServerOptions options_;
  HttpHandler& handler_;
  ConnectionRegistry registry_;  // outlives the connections that the io context still holds
  ConnectionShared shared_;
  using WorkGuard = boost::asio::executor_work_guard<boost::asio::io_context::executor_type>;
  struct Serving {
    boost::asio::io_context io{1};
    WorkGuard guard{io.get_executor()};
  };
  std::vector<std::unique_ptr<Serving>> serving_;
  std::size_t nextServing_ = 0;
  boost::asio::io_context acceptIo_{1};
  boost::asio::ip::tcp::acceptor acceptor_;
  boost::asio::steady_timer retry_;
  std::vector<std::thread> threads_;
  int port_ = 0;
  bool running_ = false;

  std::mutex logMutex_;
  std::chrono::steady_clock::time_point lastLog_{};
  long unlogged_ = 0;
};

}  // namespace tb::services
