#pragma once
// The API's endpoints: a method and a path pattern each. Answers 404 for a path no pattern
// matches and 405 (with Allow) for a path whose patterns take other methods.
#include <regex>
#include <string>
#include <vector>

#include "server/services/service_context.h"

namespace tb::services {

class Router {
 public:
  // `pattern` is a regular expression for the whole decoded path; its groups reach the handler
  // as request.matches.
  void add(std::string method, const std::string& pattern, RouteHandler handler);
  Reply dispatch(HttpRequest& request) const;

 private:
  struct Route {
    std::string method;
    std::regex pattern;
    RouteHandler handler;
  };
  std::vector<Route> routes_;
};

}  // namespace tb::services
