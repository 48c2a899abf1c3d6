/*
 * Accepts connections on one thread and deals them out to serving threads, each running its own
 * io_context. A new socket is bound to its serving context from the start, then registered, and
 * either started or turned away. Stopping follows a strict order: end accepting, ask the
 * connections to close, wait for them to leave the registry, then stop the contexts and join the
 * threads.
 */
#include "server/services/http/http_server.h"

#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <future>

#include "platform/core/log.h"

namespace tb::services {

namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

std::string addressText(const net::ip::address& address) {
  // An IPv4 client reaching an IPv6 socket gets its plain IPv4 text, so the cap per address counts
  // it under the same name either way.
  if (address.is_v6() && address.to_v6().is_v4_mapped())
    return net::ip::make_address_v4(net::ip::v4_mapped, address.to_v6()).to_string();
  return address.to_string();
}

}  // namespace

HttpServer::HttpServer(HttpServerOptions options, HttpHandler& handler)
    : options_(std::move(options)),
      handler_(handler),
      registry_(options_.maxConnections, options_.maxConnectionsPerAddress),
      shared_{options_, handler_, registry_},
      acceptor_(acceptIo_),
      retry_(acceptIo_) {
  // Each Serving holds a work guard, so its thread keeps running while it has no connections. At
  // least one is made, as accept() divides by their number.
  for (int i = 0; i < std::max(1, options_.threads); ++i) serving_.push_back(std::make_unique<Serving>());
}

HttpServer::~HttpServer() { stop(); }

bool HttpServer::start(std::string& error) {
  if (running_) return true;
  boost::system::error_code ec;
  tcp::resolver resolver(acceptIo_);
  const auto found = resolver.resolve(options_.bindAddress, std::to_string(options_.port),
                                      tcp::resolver::passive | tcp::resolver::numeric_service, ec);
  if (ec || found.empty()) {
    error = "cannot resolve " + options_.bindAddress + ": " + ec.message();
    return false;
  }
  const tcp::endpoint endpoint = *found.begin();
  // SO_REUSEADDR only, for TIME_WAIT: never SO_REUSEPORT, which would let a second server share
  // the port and silently take half the traffic to another database.
  if (acceptor_.open(endpoint.protocol(), ec) || acceptor_.set_option(tcp::acceptor::reuse_address(true), ec) ||
      acceptor_.bind(endpoint, ec) || acceptor_.listen(net::socket_base::max_listen_connections, ec)) {
    error = "cannot listen on " + options_.bindAddress + ":" + std::to_string(options_.port) + ": " + ec.message();
    // Only after the message is built, because close() overwrites ec.
    acceptor_.close(ec);
    return false;
  }
  // Read back from the socket, since with a configured port of 0 the system picks one.
  port_ = acceptor_.local_endpoint().port();
  running_ = true;
  // Posted before the thread starts, so that run() finds work and does not return at once.
  net::post(acceptIo_, [this] { accept(); });
  threads_.emplace_back([this] { acceptIo_.run(); });
  for (auto& serving : serving_) threads_.emplace_back([&io = serving->io] { io.run(); });
  return true;
}

void HttpServer::stop() {
  if (!running_) return;
  running_ = false;
  std::promise<void> closed;
  // The acceptor is closed on its own thread, and waiting for that means no connection can be
  // admitted after closeAll(). The wait also keeps the captured promise alive long enough.
  net::post(acceptIo_, [this, &closed] {
    boost::system::error_code ignored;
    acceptor_.close(ignored);
    retry_.cancel();
    closed.set_value();
  });
  closed.get_future().wait();
  registry_.closeAll();
  // Handlers that are running finish their work; their answers go nowhere.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The contexts must still run here, because each connection closes itself in a task posted to
  // its own. A busy handler delays that task, hence the deadline; past it, join() below still
  // waits for the handler to return.
  while (registry_.size() > 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  acceptIo_.stop();
  for (auto& serving : serving_) {
    serving->guard.reset();
    serving->io.stop();
  }
  for (auto& thread : threads_) thread.join();
  threads_.clear();
  port_ = 0;
}

void HttpServer::accept() {
  // Takes the contexts in turn: with 8 of them, the ninth accept goes back to the first.
  net::io_context& io = serving_[nextServing_++ % serving_.size()]->io;
  acceptor_.async_accept(io, [this](const boost::system::error_code& error, tcp::socket socket) {
    // stop() has closed the acceptor, so the chain of accepts ends here.
    if (!acceptor_.is_open()) return;
    if (error) {
      // Out of descriptors, most likely: wait a moment instead of spinning on the error.
      logThrottled("services: cannot accept a connection: " + error.message());
      retry_.expires_after(std::chrono::milliseconds(100));
      retry_.async_wait([this](const boost::system::error_code& e) {
        if (!e) accept();
      });
      return;
    }
    admit(std::move(socket));
    accept();
  });
}

void HttpServer::admit(tcp::socket socket) {
  boost::system::error_code ec;
  const tcp::endpoint peer = socket.remote_endpoint(ec);
  // The client has already gone; the socket closes as it leaves scope.
  if (ec) return;
  // Headers and body go out in one write, but a small answer must not wait for a delayed ACK.
  socket.set_option(tcp::no_delay(true), ec);
  const std::string address = addressText(peer.address());
  auto connection = std::make_shared<HttpConnection>(std::move(socket), shared_, address);
  // A weak pointer, since a strong one in the registry would keep the connection alive for as long
  // as its entry exists.
  std::weak_ptr<HttpConnection> weak = connection;
  const std::uint64_t id = registry_.admit(address, [weak] {
    if (auto c = weak.lock()) c->close();
  });
  if (id == 0) return connection->turnAway();
  connection->start(id);
}

void HttpServer::logThrottled(const std::string& line) {
  std::lock_guard lock(logMutex_);
  const auto now = std::chrono::steady_clock::now();
  // At one retry every 100 ms, a lasting failure gives about a hundred errors in ten seconds; they
  // are counted and reported with the next line written.
  if (now - lastLog_ < std::chrono::seconds(10)) {
    ++unlogged_;
    return;
  }
  lastLog_ = now;
  tb::log(unlogged_ > 0 ? line + " (and " + std::to_string(unlogged_) + " more since the last line)" : line);
  unlogged_ = 0;
}

}  // namespace tb::services
