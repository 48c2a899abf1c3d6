#pragma once
// A request and an answer as the API sees them, free of any socket or HTTP library: the server
// fills one from the wire, the fuzz target from plain bytes.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tb::services {

using HttpFields = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method;
  std::string path;  // percent-decoded, without the query
  HttpFields query;  // decoded names and values, in order
  HttpFields headers;
  std::string body;
  std::string remoteAddress;
  std::vector<std::string> matches;  // the route pattern's groups, [0] the whole path

  // Header names compare without ASCII case; the first of several wins.
  bool hasHeader(std::string_view name) const;
  std::string header(std::string_view name) const;
  bool hasParam(std::string_view name) const;
  std::string param(std::string_view name) const;
};

struct HttpResponse {
  int status = 200;
  HttpFields headers;
  std::string body;
  std::string contentType = "application/json";
};

// Fills path and query from a request target ("/v1/x?a=1&b=two%20words").
void splitTarget(std::string_view target, HttpRequest& request);
// %XX escapes decoded (a malformed escape stays as written); in a query '+' is a space.
std::string percentDecode(std::string_view text, bool plusIsSpace);

}  // namespace tb::services
