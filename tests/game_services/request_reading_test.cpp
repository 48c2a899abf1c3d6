/*
 * Feeds raw HTTP/1.1 bytes to parseRequest and checks the result, with no socket or server
 * involved. `refused` is 0 for an accepted request and otherwise the status to answer with, while
 * `request` holds the decoded parts, some of which are filled in even on a refusal.
 */
#include "server/services/http/request_reading.h"

#include <gtest/gtest.h>

namespace tb::test {
namespace {

using services::parseRequest;
using services::RequestLimits;

TEST(RequestReading, DecodesPathQueryHeadersAndBody) {
  // The path decodes %20, the query decodes both %2C and +, and `flag` counts as present although
  // it has no = sign.
  const auto plain =
      parseRequest("POST /v1/saves/my%20save?ids=a%2Cb&x=1+2&flag HTTP/1.1\r\nHost: h\r\ncontent-length: 2\r\n\r\n{}",
                   {}, "192.0.2.1");
  ASSERT_EQ(plain.refused, 0);
  EXPECT_EQ(plain.request.method, "POST");
  EXPECT_EQ(plain.request.path, "/v1/saves/my save");
  EXPECT_EQ(plain.request.param("ids"), "a,b");
  EXPECT_EQ(plain.request.param("x"), "1 2");
  EXPECT_TRUE(plain.request.hasParam("flag"));
  EXPECT_EQ(plain.request.header("Content-Length"), "2") << "header names ignore case";
  EXPECT_EQ(plain.request.body, "{}");
  EXPECT_EQ(plain.request.remoteAddress, "192.0.2.1");
}

TEST(RequestReading, RefusesWhatExceedsTheLimitsWithTheirOwnStatus) {
  RequestLimits limits;
  limits.maxHeadBytes = 1024;
  limits.maxHeaderFields = 4;
  limits.maxTargetBytes = 64;
  limits.maxBodyBytes = 16;
  // Chunk sizes are hexadecimal, so "10" announces 16 bytes, exactly maxBodyBytes. One such chunk
  // is accepted; two make 32 and end in 413.
  const std::string chunk = "10\r\n" + std::string(16, 'x') + "\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    int status;
  };
  const Case cases[] = {
      {"five fields", "GET / HTTP/1.1\r\nA: 1\r\nB: 1\r\nC: 1\r\nD: 1\r\nE: 1\r\n\r\n", 431},
      {"head over the byte cap", "GET / HTTP/1.1\r\nA: " + std::string(2000, 'a') + "\r\n\r\n", 431},
      {"target over its cap", "GET /" + std::string(100, 't') + " HTTP/1.1\r\n\r\n", 414},
      {"request line over the head cap", "GET /" + std::string(2000, 't'), 414},
      {"sized body over the cap", "POST / HTTP/1.1\r\nContent-Length: 17\r\n\r\n", 413},
      {"chunked body over the cap",
       "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n" + chunk + chunk + "0\r\n\r\n", 413},
      {"chunked body at the cap", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n" + chunk + "0\r\n\r\n", 0},
      {"not a request", "\x16\x03\x01\x02\x00 TLS hello\r\n\r\n", 400},
      {"cut short", "GET / HTTP/1.1\r\nHost: h\r\n", 400},
      {"body shorter than its length", "POST / HTTP/1.1\r\nContent-Length: 12\r\n\r\n{}", 400},
  };
  for (const auto& c : cases) EXPECT_EQ(parseRequest(c.bytes, limits, "x").refused, c.status) << c.what;
}

TEST(RequestReading, RefusedRequestsAreDescribedWithoutTheirQuery) {
  RequestLimits limits;
  limits.maxTargetBytes = 32;
  // The target is 19 + 64 = 83 bytes against a cap of 32. The method and the path up to the ? are
  // still filled in, so a refused request can be named without showing its token.
  const auto parsed = parseRequest("GET /v1/me?token=SECRET" + std::string(64, 'x') + " HTTP/1.1\r\n\r\n", limits, "x");
  EXPECT_EQ(parsed.refused, 414);
  EXPECT_EQ(parsed.request.method, "GET");
  EXPECT_EQ(parsed.request.path, "/v1/me");
}

}  // namespace
}  // namespace tb::test
