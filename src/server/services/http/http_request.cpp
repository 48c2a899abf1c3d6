/*
 * Looks up headers and query parameters and decodes request targets into a path and a query.
 * Lookups walk the fields in order and return the first match. A target is split at its separators
 * before its pieces are decoded, so an escaped separator remains data.
 */
#include "server/services/http/http_request.h"

#include <algorithm>

namespace tb::services {
namespace {

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

const std::string* find(const HttpFields& fields, std::string_view name, bool ignoreCase) {
  for (const auto& [key, value] : fields)
    if (ignoreCase ? sameName(key, name) : key == name) return &value;
  return nullptr;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool HttpRequest::hasHeader(std::string_view name) const { return find(headers, name, true) != nullptr; }

// An absent header and an empty one both give an empty string; hasHeader() tells them apart.
std::string HttpRequest::header(std::string_view name) const {
  const std::string* value = find(headers, name, true);
  return value ? *value : std::string();
}

// Unlike header names, parameter names must match in case.
bool HttpRequest::hasParam(std::string_view name) const { return find(query, name, false) != nullptr; }

std::string HttpRequest::param(std::string_view name) const {
  const std::string* value = find(query, name, false);
  return value ? *value : std::string();
}

std::string percentDecode(std::string_view text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Needs two characters after the sign: "%41" becomes "A", while "%4" and "%zz" stay as
    // written. One pass only, so "%2541" gives "%41", and an escaped plus, "%2B", stays a plus
    // even in a query.
    if (c == '%' && i + 2 < text.size()) {
      const int high = hexDigit(text[i + 1]), low = hexDigit(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    out.push_back(plusIsSpace && c == '+' ? ' ' : c);
  }
  return out;
}

// For "/a%3Fb?x=1&&y=2=3&z" the path is "/a?b" and the query holds x as "1", y as "2=3" and z as
// empty; the empty piece between the ampersands is skipped.
void splitTarget(std::string_view target, HttpRequest& request) {
  const auto mark = target.find('?');
  request.path = percentDecode(target.substr(0, mark), false);
  request.query.clear();
  if (mark == std::string_view::npos) return;
  std::string_view rest = target.substr(mark + 1);
  while (!rest.empty()) {
    const auto amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    if (pair.empty()) continue;
    const auto eq = pair.find('=');
    request.query.emplace_back(percentDecode(pair.substr(0, eq), true),
                               eq == std::string_view::npos ? std::string() : percentDecode(pair.substr(eq + 1), true));
  }
}

}  // namespace tb::services
