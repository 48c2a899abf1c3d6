#pragma once
// What the HTTP server hands its requests to.
#include <string>

#include "server/services/http/http_request.h"

namespace tb::services {

class HttpHandler {
 public:
  virtual ~HttpHandler() = default;
  // A whole request, read within the limits.
  virtual HttpResponse handle(HttpRequest& request) = 0;
  // A request refused while reading it (400, 408, 413, 414 or 431); `request` holds what is
  // known of it. The connection closes after the answer.
  virtual HttpResponse refuse(HttpRequest& request, int status) = 0;
  // The answer to a connection turned away because the server is full.
  virtual HttpResponse busy(const std::string& remoteAddress) = 0;
};

}  // namespace tb::services
