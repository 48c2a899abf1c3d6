/*
 * Checks who gives way when connections reach the total cap or the cap of one address. The
 * Registry helper notes which connections were told to close, so each test can compare the evicted
 * ids with the order in which connections went idle.
 */
#include "server/services/http/connection_registry.h"

#include <gtest/gtest.h>

#include <set>

namespace tb::test {
namespace {

using services::ConnectionRegistry;

// Admits connections whose closers record their own ids once closed.
struct Registry {
  explicit Registry(int total, int perAddress) : registry(total, perAddress) {}
  // The closer must be passed in before the id exists, so it reads the id from a shared slot that
  // is filled after admission.
  std::uint64_t admit(const std::string& address) {
    auto slot = std::make_shared<std::uint64_t>(0);
    const std::uint64_t id = registry.admit(address, [this, slot] { closed.insert(*slot); });
    *slot = id;
    return id;
  }
  ConnectionRegistry registry;
  std::set<std::uint64_t> closed;
};

TEST(ConnectionRegistry, AtTheTotalCapTheLongestIdleMakesRoomElseTheNewcomerIsRefused) {
  // A per-address cap of 0 means no such limit.
  Registry r(3, 0);
  const auto a = r.admit("10.0.0.1"), b = r.admit("10.0.0.2"), c = r.admit("10.0.0.3");
  // Id 0 means refused, so the product is nonzero only if all three were admitted.
  ASSERT_NE(a * b * c, 0u);
  EXPECT_EQ(r.admit("10.0.0.4"), 0u) << "nobody idle: turned away";
  r.registry.setIdle(c, true);
  r.registry.setIdle(b, true);
  r.registry.setIdle(b, false);
  r.registry.setIdle(b, true);  // idle again, so now the most recent
  EXPECT_NE(r.admit("10.0.0.4"), 0u);
  EXPECT_EQ(r.closed, std::set<std::uint64_t>{c});
  EXPECT_FALSE(r.registry.setIdle(c, false)) << "an evicted connection learns it must close";
  EXPECT_EQ(r.registry.size(), 3);
}

TEST(ConnectionRegistry, AnAddressAtItsCapGivesUpOnlyItsOwnIdleConnections) {
  Registry r(100, 2);
  const auto mine1 = r.admit("192.0.2.7"), mine2 = r.admit("192.0.2.7");
  const auto other = r.admit("198.51.100.1");
  r.registry.setIdle(other, true);
  EXPECT_EQ(r.admit("192.0.2.7"), 0u) << "another address's idle connection is not taken";
  r.registry.setIdle(mine2, true);
  EXPECT_NE(r.admit("192.0.2.7"), 0u);
  EXPECT_EQ(r.closed, std::set<std::uint64_t>{mine2});
  r.registry.remove(mine1);
  EXPECT_NE(r.admit("192.0.2.7"), 0u) << "a closed connection frees its place";
}

}  // namespace
}  // namespace tb::test
