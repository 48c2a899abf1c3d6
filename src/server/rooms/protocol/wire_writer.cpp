/*
 * Encodes protocol fields as msgpack and appends them to the byte vector the writer was built on.
 * Scalar writers emit one value; composite ones write a header with the element count and then
 * call the scalar writers in a fixed order. Nothing checks that the announced count is met, so a
 * caller of array(n) must follow it with exactly n values. Methods return the writer so that calls
 * can be chained.
 */
#include "server/rooms/protocol/wire_writer.h"

#include <cstring>

namespace tb::rooms {

WireWriter& WireWriter::real(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  // The msgpack float32 marker, then the bits from high byte to low: 1.0f becomes ca 3f 80 00 00.
  const char out[5] = {static_cast<char>(0xca), static_cast<char>(bits >> 24), static_cast<char>(bits >> 16),
                       static_cast<char>(bits >> 8), static_cast<char>(bits)};
  sink_.write(out, sizeof out);
  return *this;
}

WireWriter& WireWriter::real64(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  char out[9];
  out[0] = static_cast<char>(0xcb);
  // Shifts run 56, 48, ... 0, giving big-endian order on a host of either byte order.
  for (int i = 0; i < 8; ++i) out[1 + i] = static_cast<char>(bits >> (56 - 8 * i));
  sink_.write(out, sizeof out);
  return *this;
}

WireWriter& WireWriter::text(std::string_view s) {
  packer_.pack_str(static_cast<std::uint32_t>(s.size()));
  packer_.pack_str_body(s.data(), static_cast<std::uint32_t>(s.size()));
  return *this;
}

WireWriter& WireWriter::binary(std::span<const std::uint8_t> b) {
  packer_.pack_bin(static_cast<std::uint32_t>(b.size()));
  packer_.pack_bin_body(reinterpret_cast<const char*>(b.data()), static_cast<std::uint32_t>(b.size()));
  return *this;
}

// Adds no header, so `b` must hold one complete value to count as one element of the enclosing
// array.
WireWriter& WireWriter::raw(const Bytes& b) {
  sink_.write(reinterpret_cast<const char*>(b.data()), b.size());
  return *this;
}

WireWriter& WireWriter::propertyValue(const PropertyValue& v) {
  std::visit(
      [this](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>)
          nil();
        else if constexpr (std::is_same_v<T, std::int64_t>)
          integer(x);
        else if constexpr (std::is_same_v<T, double>)
          real64(x);
        else if constexpr (std::is_same_v<T, std::string>)
          text(x);
        else
          boolean(x);
      },
      v);
  return *this;
}

WireWriter& WireWriter::properties(const Properties& p) {
  packer_.pack_map(static_cast<std::uint32_t>(p.size()));
  for (const auto& [key, value] : p) {
    text(key);
    propertyValue(value);
  }
  return *this;
}

WireWriter& WireWriter::keyList(const std::vector<std::string>& keys) {
  array(keys.size());
  for (const auto& k : keys) text(k);
  return *this;
}

// Seven elements: three scalars, one map and three key lists, each container counting as one.
// Adding a field means raising the count and changing the reader too.
WireWriter& WireWriter::roomOptions(const RoomOptions& o) {
  array(7).boolean(o.isOpen).boolean(o.isVisible).integer(o.maxPlayers);
  properties(o.customProperties);
  keyList(o.lobbyProperties);
  keyList(o.sharedPlayerKeys);
  return keyList(o.masterRoomKeys);
}

// No tag of our own is written: a vector and a quaternion differ on the wire by their array
// lengths, 3 and 4.
WireWriter& WireWriter::streamValue(const StreamValue& v) {
  std::visit(
      [this](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, float>)
          real(x);
        else if constexpr (std::is_same_v<T, std::int32_t>)
          integer(x);
        else if constexpr (std::is_same_v<T, std::string>)
          text(x);
        else if constexpr (std::is_same_v<T, NetVec3>)
          vec3(x);
        else
          quat(x);
      },
      v);
  return *this;
}

// Each entry is a pair of its own, an id and its already packed values; an empty list still writes
// an array header of 0.
WireWriter& WireWriter::streamEntries(const std::vector<StreamEntry>& entries) {
  array(entries.size());
  for (const auto& e : entries) array(2).integer(e.id).binary(e.values);
  return *this;
}

}  // namespace tb::rooms
