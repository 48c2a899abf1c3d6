/*
 * Drives one connection through its phases: read head, read body, handle, write, then wait idle or
 * drain and close. Each step starts one asynchronous operation whose callback holds a shared
 * pointer, which keeps the object alive until the last callback is gone. Callbacks run on the
 * socket's executor, so the state needs no lock; start(), close() and turnAway() post there from
 * other threads. A callback that finds the phase already Closed returns without touching the
 * socket.
 */
#include "server/services/http/http_connection.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

namespace tb::services {

namespace net = boost::asio;
namespace http = boost::beast::http;

namespace {

// Room past the head limit, so that the parser rather than the buffer tells a head too large.
constexpr std::size_t kBufferSlack = 8 * 1024;
// After refusing a request the client may still be sending it: read and drop that for a
// moment, so the answer is not lost to a reset, but never for long.
constexpr std::chrono::seconds kLinger{2};
constexpr std::size_t kMaxDrainBytes = 1024 * 1024;
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

}  // namespace

HttpConnection::HttpConnection(Socket socket, ConnectionShared& shared, std::string address)
    : socket_(std::move(socket)),
      timer_(socket_.get_executor()),
      shared_(shared),
      address_(std::move(address)),
      buffer_(shared.options.request.maxHeadBytes + kBufferSlack) {}

HttpConnection::~HttpConnection() {
  // Covers a connection destroyed without closeNow(), as when its io_context goes away with
  // callbacks still pending.
  if (id_ != 0 && phase_ != Phase::Closed) shared_.registry.remove(id_);
}

void HttpConnection::start(std::uint64_t id) {
  id_ = id;
  net::post(socket_.get_executor(), [self = shared_from_this()] { self->readHead(); });
}

void HttpConnection::close() {
  net::post(socket_.get_executor(), [self = shared_from_this()] { self->closeNow(); });
}

void HttpConnection::turnAway() {
  // No id was given, so id_ stays 0 and closing leaves the registry alone.
  net::post(socket_.get_executor(),
            [self = shared_from_this()] { self->respond(self->shared_.handler.busy(self->address_), false); });
}

std::string_view HttpConnection::buffered() const {
  const auto data = buffer_.data();
  return {static_cast<const char*>(data.data()), data.size()};
}

void HttpConnection::arm(std::chrono::seconds timeout) {
  // Cancelling cannot recall a wait that has already expired and is queued to run. The generation
  // catches it: if a wait was armed as 5 and dispatch() has since moved to 6, the late callback
  // does nothing.
  const std::uint64_t generation = ++timerGeneration_;
  timer_.expires_after(timeout);
  timer_.async_wait([self = shared_from_this(), generation](const Error& error) {
    if (!error && generation == self->timerGeneration_) self->onTimeout();
  });
}

void HttpConnection::onTimeout() {
  if (phase_ == Phase::Head || phase_ == Phase::Body) {
    // The pending read ends with an error and failed() answers 408.
    timedOut_ = true;
    Error ignored;
    socket_.cancel(ignored);
    return;
  }
  closeNow();
}

void HttpConnection::readHead() {
  if (phase_ == Phase::Closed) return;
  phase_ = Phase::Head;
  timedOut_ = false;
  arm(shared_.options.headTimeout);
  parser_.emplace();
  limitParser(*parser_, shared_.options.request);
  http::async_read_header(socket_, buffer_, *parser_,
                          [self = shared_from_this()](const Error& error, std::size_t) { self->onHead(error); });
}

void HttpConnection::onHead(const Error& error) {
  if (phase_ == Phase::Closed) return;
  if (error) return failed(error);
  // Checked before any body is read, so a declared length over the limit is refused without
  // inviting the client to send it.
  if (const int status = checkHead(*parser_, shared_.options.request)) return refuse(status);
  if (parser_->is_done()) return dispatch();
  phase_ = Phase::Body;
  arm(shared_.options.bodyTimeout);
  if (boost::beast::iequals(parser_->get()[http::field::expect], "100-continue")) {
    // The text is a constant, so it outlives the asynchronous write without a copy.
    net::async_write(socket_, net::buffer(kContinue.data(), kContinue.size()),
                     [self = shared_from_this()](const Error& error, std::size_t) {
                       if (self->phase_ == Phase::Closed) return;
                       if (error) return self->closeNow();
                       self->readBody();
                     });
    return;
  }
  readBody();
}

void HttpConnection::readBody() {
  http::async_read(socket_, buffer_, *parser_,
                   [self = shared_from_this()](const Error& error, std::size_t) { self->onBody(error); });
}

void HttpConnection::onBody(const Error& error) {
  if (phase_ == Phase::Closed) return;
  if (error) return failed(error);
  dispatch();
}

void HttpConnection::failed(const Error& error) {
  if (timedOut_) {
    // Nothing sent at all is a connection left open, not a request: close without a word.
    if (phase_ == Phase::Head && buffer_.size() == 0) return closeNow();
    return refuse(408);
  }
  // Status 0 means there is nobody to answer or nothing worth answering, so the connection just
  // closes.
  const int status = failureStatus(error, phase_ == Phase::Body, buffered());
  if (status == 0) return closeNow();
  refuse(status);
}

void HttpConnection::refuse(int status) {
  HttpRequest request;
  request.remoteAddress = address_;
  describeRefused(*parser_, buffered(), request);
  respond(shared_.handler.refuse(request, status), false);
}

void HttpConnection::dispatch() {
  // No deadline runs while the handler works; respond() arms the next one.
  ++timerGeneration_;
  timer_.cancel();
  phase_ = Phase::Handling;
  // Must be read before takeRequest(), which moves the message out of the parser.
  const bool keepAlive = parser_->get().keep_alive() && shared_.options.keepAlive.count() > 0;
  HttpRequest request = takeRequest(*parser_, address_);
  parser_.reset();
  HttpResponse response = shared_.handler.handle(request);
  respond(std::move(response), keepAlive);
}

void HttpConnection::respond(HttpResponse response, bool keepAlive) {
  if (phase_ == Phase::Closed) return;
  phase_ = Phase::Writing;
  arm(shared_.options.writeTimeout);
  // The response is a member because the asynchronous write refers to it until onWritten().
  response_ = {};
  response_.version(11);
  response_.result(static_cast<unsigned>(response.status));
  // set() replaces, so of several headers with one name the last is sent, and a body's contentType
  // overrides a Content-Type given among them.
  for (const auto& [name, value] : response.headers) response_.set(name, value);
  if (!response.body.empty()) response_.set(http::field::content_type, response.contentType);
  response_.body() = std::move(response.body);
  response_.keep_alive(keepAlive);
  response_.prepare_payload();
  http::async_write(socket_, response_, [self = shared_from_this(), keepAlive](const Error& error, std::size_t) {
    self->onWritten(error, keepAlive);
  });
}

void HttpConnection::onWritten(const Error& error, bool keepAlive) {
  if (phase_ == Phase::Closed) return;
  if (error) return closeNow();
  if (!keepAlive) return linger();
  waitIdle();
}

void HttpConnection::waitIdle() {
  // Bytes read past the end of the last request stay in the buffer. Waiting for the socket instead
  // could stall, since the client may have nothing more to send.
  if (buffer_.size() > 0) return readHead();  // the next request is already here
  if (!shared_.registry.setIdle(id_, true)) return closeNow();
  phase_ = Phase::Idle;
  arm(shared_.options.keepAlive);
  buffer_.shrink_to_fit();
  // Waits for readability without reading, so an idle connection needs no buffer space. A client
  // hanging up also ends the wait; readHead() then meets the end of the stream and closes.
  socket_.async_wait(Socket::wait_read, [self = shared_from_this()](const Error& error) { self->onReadable(error); });
}

void HttpConnection::onReadable(const Error& error) {
  if (phase_ != Phase::Idle) return;
  // Given up for a newcomer while idle: the registry has already forgotten it.
  if (error || !shared_.registry.setIdle(id_, false)) return closeNow();
  readHead();
}

void HttpConnection::linger() {
  phase_ = Phase::Draining;
  // Armed once for the whole drain, not per read, so a client trickling bytes cannot extend it.
  arm(kLinger);
  Error ignored;
  // Ends only the sending side: the client sees the answer is complete while its remaining bytes
  // are still taken in.
  socket_.shutdown(Socket::shutdown_send, ignored);
  buffer_.clear();
  drain();
}

void HttpConnection::drain() {
  // Nothing is committed to the buffer, so each read overwrites the same space. With full reads of
  // 4096 bytes, 256 of them reach exactly 1048576, which still passes, and the next one closes.
  socket_.async_read_some(buffer_.prepare(4096), [self = shared_from_this()](const Error& error, std::size_t n) {
    if (self->phase_ != Phase::Draining) return;
    self->drained_ += n;
    if (error || self->drained_ > kMaxDrainBytes) return self->closeNow();
    self->drain();
  });
}

void HttpConnection::closeNow() {
  if (phase_ == Phase::Closed) return;
  // Set first, so a second call returns at once and callbacks of the operations ended below find
  // the connection closed.
  phase_ = Phase::Closed;
  ++timerGeneration_;
  timer_.cancel();
  Error ignored;
  socket_.shutdown(Socket::shutdown_both, ignored);
  socket_.close(ignored);
  // Harmless after an eviction, as remove() ignores an unknown id. HttpServer::stop() waits for
  // these removals.
  if (id_ != 0) shared_.registry.remove(id_);
}

}  // namespace tb::services
