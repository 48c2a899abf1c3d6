#pragma once
// msgpack packing of the protocol's field types straight into a byte vector.
#include <msgpack.hpp>
#include <span>
#include <string_view>

#include "platform/services/rooms_service.h"
#include "server/rooms/protocol/messages.h"

namespace tb::rooms {

class WireWriter {
 public:
  explicit WireWriter(Bytes& out) : sink_{out}, packer_(sink_) {}

  WireWriter& array(std::size_t n) {
    packer_.pack_array(static_cast<std::uint32_t>(n));
    return *this;
  }
  WireWriter& type(MessageType t) {
    packer_.pack_uint8(static_cast<std::uint8_t>(t));
    return *this;
  }
  WireWriter& integer(std::int64_t v) {
    packer_.pack_int64(v);
    return *this;
  }
  WireWriter& boolean(bool v) {
    v ? packer_.pack_true() : packer_.pack_false();
    return *this;
  }
  WireWriter& optionalBoolean(const std::optional<bool>& v) {
    v ? boolean(*v) : nil();
    return *this;
  }
  WireWriter& nil() {
    packer_.pack_nil();
    return *this;
  }
  // Always a float32 or float64 on the wire: msgpack's own packer turns whole numbers into
  // integers, which would change a value's type between writer and reader.
  WireWriter& real(float v);
  WireWriter& real64(double v);
  WireWriter& text(std::string_view s);
  WireWriter& binary(std::span<const std::uint8_t> b);
  WireWriter& raw(const Bytes& b);  // already-encoded msgpack, appended as one element
  WireWriter& vec3(const NetVec3& v) { return array(3).real(v.x).real(v.y).real(v.z); }
  WireWriter& quat(const NetQuat& q) { return array(4).real(q.x).real(q.y).real(q.z).real(q.w); }
  WireWriter& propertyValue(const PropertyValue& v);
  WireWriter& properties(const Properties& p);
  WireWriter& keyList(const std::vector<std::string>& keys);
  WireWriter& roomOptions(const RoomOptions& o);
  WireWriter& streamValue(const StreamValue& v);
  WireWriter& streamEntries(const std::vector<StreamEntry>& entries);

 private:
  struct Sink {
    Bytes& out;
    void write(const char* p, std::size_t n) { out.insert(out.end(), p, p + n); }
  };
  Sink sink_;
  msgpack::packer<Sink> packer_;
};

}  // namespace tb::rooms
