#pragma once
// Bounds-checked walk over one unpacked msgpack array. Every read names what it expects and
// its limits; the first mismatch records an error, and every later read returns a default, so
// a decoder reads straight through and checks failed() once at the end.
#include <cstdint>
#include <msgpack.hpp>
#include <string>

#include "platform/services/rooms_service.h"
#include "server/rooms/protocol/messages.h"

namespace tb::rooms {

class WireReader {
 public:
  // `error` is shared with nested readers; it must outlive them.
  WireReader(const msgpack::object& array, std::string* error);

  bool failed() const { return !error_->empty(); }
  void fail(const std::string& what);
  std::size_t remaining() const { return failed() ? 0 : count_ - pos_; }
  void expectEnd(const char* what);

  std::int64_t integer(const char* what, std::int64_t lo, std::int64_t hi);
  int count(const char* what, int hi) { return static_cast<int>(integer(what, 0, hi)); }
  bool boolean(const char* what);
  std::optional<bool> optionalBoolean(const char* what);
  float real(const char* what);
  std::string text(const char* what, std::size_t maxBytes);
  Bytes binary(const char* what, std::size_t maxBytes);
  std::span<const std::uint8_t> binaryView(const char* what, std::size_t maxBytes);
  WireReader array(const char* what, std::size_t maxCount);

  NetVec3 vec3(const char* what);
  NetQuat quat(const char* what);
  PropertyValue propertyValue(const char* what);
  Properties properties(const char* what);
  std::vector<std::string> keyList(const char* what);
  RoomOptions roomOptions(const char* what);
  std::vector<StreamEntry> streamEntries(const char* what);
  void streamEntryViews(const char* what, std::vector<StreamEntryView>& out);
  StreamValue streamValue(const char* what);

 private:
  WireReader(std::string* error) : error_(error) {}
  const msgpack::object* next(const char* what);

  const msgpack::object* items_ = nullptr;
  std::uint32_t count_ = 0;
  std::uint32_t pos_ = 0;
  std::string* error_;
};

}  // namespace tb::rooms
