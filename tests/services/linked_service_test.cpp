/*
 * Looks up a service through linkedService, which returns null when the world has no provider and
 * logs that once per world. Callers test the pointer, so a missing service turns their calls into
 * nothing.
 */
#include "platform/services/linked_service.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/services/cloud_save.h"

namespace tb::test {
namespace {

struct CountingSave : CloudSave {
  int saves = 0;
  void SaveDataAll() override { ++saves; }
  bool isSignedIn() const override { return true; }
};

TEST(LinkedService, AMissingProviderIsLoggedOncePerWorldAndItsCallsDoNothing) {
  LogBook book;
  World first;
  EXPECT_EQ(linkedService<CloudSave>(first), nullptr);
  EXPECT_EQ(linkedService<CloudSave>(first), nullptr);
  EXPECT_EQ(book.countContaining("No CloudSave"), 1) << "one line, however often it is asked for";

  // A fresh world logs again, raising the shared book's total from 1 to 2.
  World second;
  EXPECT_EQ(linkedService<CloudSave>(second), nullptr);
  EXPECT_EQ(book.countContaining("No CloudSave"), 2) << "each world tells its own";
}

TEST(LinkedService, AProvidedServiceIsReachedWithoutALogLine) {
  LogBook book;
  World world;
  CountingSave save;
  world.provide<CloudSave>(&save);
  if (CloudSave* s = linkedService<CloudSave>(world)) s->SaveDataAll();
  EXPECT_EQ(save.saves, 1);
  EXPECT_EQ(book.countContaining("CloudSave"), 0);
}

}  // namespace
}  // namespace tb::test
