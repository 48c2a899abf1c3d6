/*
 * ByteWriter appends to a vector it owns, while ByteReader walks a borrowed buffer with one
 * cursor, so that buffer must outlive the reader. Nothing in the bytes marks a value's type: a
 * layout has to be read in the order and with the widths it was written. Errors are sticky, so a
 * caller can read a group of fields and check failed() once before using them.
 */
#pragma once
// Little-endian bytes for the recording format: variable-length integers, raw floats (kept
// bit for bit, since a replay must feed the very same numbers) and length-prefixed texts. The
// reader never reads past its end: a short or malformed input sets `failed` with a reason and
// every later read gives zero.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tb::replay {

class ByteWriter {
 public:
  std::vector<std::uint8_t>& bytes() { return bytes_; }

  void u8(std::uint8_t v) { bytes_.push_back(v); }
  // Seven bits go into each byte, lowest first, and the top bit says another byte follows. 300
  // becomes 0xAC 0x02: its low seven bits 0x2C with the top bit set, then 300 >> 7 = 2.
  void varint(std::uint64_t v) {
    while (v >= 0x80) {
      bytes_.push_back(static_cast<std::uint8_t>(v | 0x80));
      v >>= 7;
    }
    bytes_.push_back(static_cast<std::uint8_t>(v));
  }
  // Interleaves the signs so that small negative numbers stay short: 0, -1, 1, -2 become 0, 1, 2,
  // 3. Plain two's complement would make -1 take ten bytes.
  void svarint(std::int64_t v) { varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63)); }
  void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void f32(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    u32(bits);
  }
  void f64(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  }
  void text(const std::string& s) {
    varint(s.size());
    bytes_.insert(bytes_.end(), s.begin(), s.end());
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  bool atEnd() const { return at_ == size_; }
  std::size_t remaining() const { return size_ - at_; }
  void fail(const std::string& why) {
    // The first reason wins, since later failures usually follow from it.
    if (error_.empty()) error_ = why;
  }

  std::uint8_t u8() {
    if (!need(1)) return 0;
    return data_[at_++];
  }
  std::uint64_t varint() {
    std::uint64_t v = 0;
    // Shifts 0 to 63 allow ten bytes, enough for 64 bits; a tenth byte that still announces
    // another one is refused.
    for (int shift = 0; shift < 64; shift += 7) {
      if (!need(1)) return 0;
      const std::uint8_t b = data_[at_++];
      v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    fail("a number runs on too long");
    return 0;
  }
  std::int64_t svarint() {
    const std::uint64_t v = varint();
    // Undoes the writer's interleaving: for 3, 3 >> 1 = 1 and the mask is -1, giving 1 ^ -1 = -2.
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
  }
  // A count that must stay within `limit`, of items taking at least a byte each.
  std::size_t count(std::size_t limit, const char* what) {
    const std::uint64_t n = varint();
    // Checking against the bytes left keeps a damaged count from making a caller reserve room for
    // items the input cannot hold.
    if (n > limit || n > remaining()) {
      fail(std::string("too many ") + what);
      return 0;
    }
    return static_cast<std::size_t>(n);
  }
  std::uint32_t u32() {
    if (!need(4)) return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(data_[at_++]) << (8 * i);
    return v;
  }
  float f32() {
    const std::uint32_t bits = u32();
    float v = 0.0f;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  // A float that must be a finite number.
  float finite(const char* what) {
    const float v = f32();
    if (!std::isfinite(v)) fail(std::string(what) + " is not a number");
    return std::isfinite(v) ? v : 0.0f;
  }
  double f64(const char* what) {
    if (!need(8)) return 0.0;
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(data_[at_++]) << (8 * i);
    double v = 0.0;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) {
      fail(std::string(what) + " is not a number");
      return 0.0;
    }
    return v;
  }
  std::string text(std::size_t limit, const char* what) {
    const std::size_t n = count(limit, what);
    if (!need(n)) return {};
    std::string s(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return s;
  }

 private:
  bool need(std::size_t n) {
    if (failed()) return false;
    // Since at_ never passes size_, this subtraction cannot wrap, whereas at_ + n could for a huge
    // n.
    if (size_ - at_ < n) {
      fail("the recording ends early");
      return false;
    }
    return true;
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
  std::string error_;
};

}  // namespace tb::replay
