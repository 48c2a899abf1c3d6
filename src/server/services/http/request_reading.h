#pragma once
// Reading requests with Beast's parser under the server's limits. The connections read from
// sockets with these; the fuzz target and the tests feed plain bytes through parseRequest().
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <cstddef>
#include <string>
#include <string_view>

#include "server/services/http/http_request.h"

namespace tb::services {

struct RequestLimits {
  std::size_t maxHeadBytes = 32 * 1024;  // the request line and every header together
  std::size_t maxHeaderFields = 100;
  std::size_t maxTargetBytes = 8 * 1024;
  std::size_t maxBodyBytes = 256 * 1024;  // sized or chunked alike
};

using RequestParser = boost::beast::http::request_parser<boost::beast::http::string_body>;

void limitParser(RequestParser& parser, const RequestLimits& limits);
// After the head: 0 to go on, else the status that refuses it (413, 414 or 431).
int checkHead(const RequestParser& parser, const RequestLimits& limits);
// The status that answers a failed read; `buffered` holds the bytes not parsed yet, which tell a
// request line too long (414) from a head too large (431). 0: the peer is gone, answer nothing.
int failureStatus(const boost::system::error_code& error, bool headDone, std::string_view buffered);
// Method and path of a refused request for its log line (no query: it may carry secrets), from
// the parsed head or else from the start of the unparsed bytes.
void describeRefused(const RequestParser& parser, std::string_view buffered, HttpRequest& request);
// Moves the parsed message into the API's form.
HttpRequest takeRequest(RequestParser& parser, std::string remoteAddress);

struct ParsedRequest {
  int refused = 0;  // the status refusing the bytes, or 0 for a whole request
  HttpRequest request;
  std::size_t consumed = 0;  // bytes of `bytes` that the request took
};
// Parses the request at the front of `bytes`, which must hold all of it.
ParsedRequest parseRequest(std::string_view bytes, const RequestLimits& limits, std::string remoteAddress);

}  // namespace tb::services
