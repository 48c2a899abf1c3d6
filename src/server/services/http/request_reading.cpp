/*
 * Applies the request limits to the Beast parser, turns its errors into HTTP statuses and converts
 * its result into an HttpRequest. Size limits act while bytes are parsed, and checkHead() adds
 * those that need a complete head. A connection calls these steps around its socket reads, while
 * parseRequest() runs the same ones over bytes in memory. In both, status 0 from a check means no
 * refusal.
 */
#include "server/services/http/request_reading.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/error.hpp>
#include <boost/beast/http/error.hpp>
#include <iterator>

namespace tb::services {

namespace http = boost::beast::http;

namespace {

std::string_view view(boost::beast::string_view text) { return {text.data(), text.size()}; }

}  // namespace

void limitParser(RequestParser& parser, const RequestLimits& limits) {
  parser.header_limit(static_cast<std::uint32_t>(limits.maxHeadBytes));
  parser.body_limit(static_cast<std::uint64_t>(limits.maxBodyBytes));
}

int checkHead(const RequestParser& parser, const RequestLimits& limits) {
  const auto& head = parser.get();
  if (head.target().size() > limits.maxTargetBytes) return 414;
  if (static_cast<std::size_t>(std::distance(head.begin(), head.end())) > limits.maxHeaderFields) return 431;
  // A chunked body declares no length, so it passes here and is stopped by the parser's body limit
  // as it arrives.
  if (parser.content_length() && *parser.content_length() > limits.maxBodyBytes) return 413;
  return 0;
}

// Gives the status to answer with, or 0 to close without an answer. The specific errors come
// first, since the category test near the end would turn them all into 400.
int failureStatus(const boost::system::error_code& error, bool headDone, std::string_view buffered) {
  if (error == http::error::end_of_stream || error == http::error::partial_message) return 0;
  // With no line end in the buffer, the request line alone has used up the limit, so the target is
  // too long; otherwise the header fields are.
  if (error == http::error::header_limit) return buffered.find('\n') == std::string_view::npos ? 414 : 431;
  if (error == http::error::body_limit) return 413;
  if (error == http::error::buffer_overflow) return headDone ? 413 : 431;
  // Any other error of Beast's HTTP category means malformed input; errors of other categories
  // come from the socket.
  if (&error.category() == &http::make_error_code(http::error::bad_method).category()) return 400;
  return 0;  // the socket failed or was closed
}

void describeRefused(const RequestParser& parser, std::string_view buffered, HttpRequest& request) {
  if (parser.is_header_done()) {
    request.method = std::string(parser.get().method_string());
    splitTarget(view(parser.get().target()), request);
    request.query.clear();
    return;
  }
  constexpr std::size_t kShown = 200;
  // Works on raw bytes that did not parse, so the lengths are capped. "GET /v1/x?a=1 HTTP/1.1"
  // gives the method "GET" and the path "/v1/x", here without percent-decoding.
  const std::string_view line = buffered.substr(0, std::min(buffered.find_first_of("\r\n"), kShown));
  const auto space = line.find(' ');
  request.method = std::string(line.substr(0, std::min<std::size_t>(space, 16)));
  if (space == std::string_view::npos) return;
  const std::string_view target = line.substr(space + 1);
  request.path = std::string(target.substr(0, target.find_first_of("? ")));
}

HttpRequest takeRequest(RequestParser& parser, std::string remoteAddress) {
  // Moves the message out, so the parser must be done and is not to be used for reading
  // afterwards.
  auto message = parser.release();
  HttpRequest request;
  request.method = std::string(message.method_string());
  splitTarget(view(message.target()), request);
  // Repeated headers stay separate entries in the order of arrival.
  for (const auto& field : message) request.headers.emplace_back(field.name_string(), field.value());
  request.body = std::move(message.body());
  request.remoteAddress = std::move(remoteAddress);
  return request;
}

ParsedRequest parseRequest(std::string_view bytes, const RequestLimits& limits, std::string remoteAddress) {
  ParsedRequest out;
  RequestParser parser;
  limitParser(parser, limits);
  boost::system::error_code error;
  bool headChecked = false;
  while (!parser.is_done()) {
    const std::size_t used =
        parser.put(boost::asio::buffer(bytes.data() + out.consumed, bytes.size() - out.consumed), error);
    out.consumed += used;
    // The parser may take a piece of body without asking for more, and then nothing at all.
    if (!error && !parser.is_done() && (used == 0 || out.consumed == bytes.size())) error = http::error::need_more;
    if (error == http::error::need_more) {
      error = {};
      if (used > 0 && out.consumed < bytes.size()) continue;
      // A connection would wait for more here; input that ends here is a request cut short.
      parser.put_eof(error);
      if (!error && parser.is_done()) break;
      if (!error) error = http::error::partial_message;
    }
    if (error) {
      out.refused = failureStatus(error, parser.is_header_done(), bytes.substr(out.consumed));
      // With no connection to close silently, input cut short counts as a bad request.
      if (out.refused == 0) out.refused = 400;
      describeRefused(parser, bytes.substr(out.consumed), out.request);
      return out;
    }
    // Runs once, as soon as the head is complete, so a refusal here comes before the whole body
    // has been parsed.
    if (parser.is_header_done() && !headChecked) {
      headChecked = true;
      if (const int status = checkHead(parser, limits)) {
        out.refused = status;
        describeRefused(parser, {}, out.request);
        return out;
      }
    }
  }
  out.request = takeRequest(parser, std::move(remoteAddress));
  return out;
}

}  // namespace tb::services
