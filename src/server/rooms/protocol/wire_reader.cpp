/*
 * Reads typed fields in order from an already unpacked msgpack array, checking type, range and
 * length before a value is handed out. A WireReader is a cursor over that array; nested arrays and
 * map values get readers of their own that share the same error string, so a failure inside one
 * also stops its parent. After the first failure reads return defaults, which lets a caller read a
 * whole message straight through and test for failure once at the end. Until that test passes, the
 * returned values must not be acted on.
 */
#include "server/rooms/protocol/wire_reader.h"

#include <cmath>
#include <limits>

#include "server/rooms/protocol/wire_limits.h"

namespace tb::rooms {
namespace {

// msgpack splits integers by sign into two types, so both have to be accepted.
bool isInteger(const msgpack::object& o) {
  return o.type == msgpack::type::POSITIVE_INTEGER || o.type == msgpack::type::NEGATIVE_INTEGER;
}

bool isReal(const msgpack::object& o) { return o.type == msgpack::type::FLOAT32 || o.type == msgpack::type::FLOAT64; }

}  // namespace

// Keeps pointers to the array's elements and to the error string, so both must outlive the reader.
// If the object is not an array, the reader stays empty with the error set.
WireReader::WireReader(const msgpack::object& array, std::string* error) : error_(error) {
  if (array.type != msgpack::type::ARRAY) {
    fail("message is not an array");
    return;
  }
  items_ = array.via.array.ptr;
  count_ = array.via.array.size;
}

void WireReader::fail(const std::string& what) {
  // The first message wins. Later failures are often just consequences of it and would hide the
  // real cause.
  if (error_->empty()) *error_ = what;
}

// Call this after the last field; otherwise extra elements go unnoticed. It adds nothing after an
// earlier failure, when the position no longer means much.
void WireReader::expectEnd(const char* what) {
  if (!failed() && pos_ != count_) fail(std::string(what) + ": unexpected trailing fields");
}

// Steps past the element before the caller has checked its type. Methods that choose by type
// therefore look at items_[pos_] first and leave the stepping to the method they pick.
const msgpack::object* WireReader::next(const char* what) {
  if (failed()) return nullptr;
  if (pos_ >= count_) {
    fail(std::string(what) + ": missing");
    return nullptr;
  }
  return &items_[pos_++];
}

// Bounds are inclusive. Any failure returns lo, so the result stays in range even then: 300 read
// with bounds 0 and 255 records "out of range" and gives 0.
std::int64_t WireReader::integer(const char* what, std::int64_t lo, std::int64_t hi) {
  const msgpack::object* o = next(what);
  if (!o) return lo;
  std::int64_t v = 0;
  if (o->type == msgpack::type::POSITIVE_INTEGER) {
    // Checked before the cast, because 2^64-1 would turn into -1 and could then pass the range
    // test below.
    if (o->via.u64 > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      fail(std::string(what) + ": out of range");
      return lo;
    }
    v = static_cast<std::int64_t>(o->via.u64);
  } else if (o->type == msgpack::type::NEGATIVE_INTEGER) {
    v = o->via.i64;
  } else {
    fail(std::string(what) + ": not an integer");
    return lo;
  }
  if (v < lo || v > hi) {
    fail(std::string(what) + ": out of range");
    return lo;
  }
  return v;
}

bool WireReader::boolean(const char* what) {
  const msgpack::object* o = next(what);
  if (!o) return false;
  if (o->type != msgpack::type::BOOLEAN) {
    fail(std::string(what) + ": not a boolean");
    return false;
  }
  return o->via.boolean;
}

// An explicit nil means "not set" and is no error. A missing element also gives an empty optional
// but records a failure, so only the error tells the two apart.
std::optional<bool> WireReader::optionalBoolean(const char* what) {
  if (!failed() && pos_ < count_ && items_[pos_].type == msgpack::type::NIL) {
    ++pos_;
    return std::nullopt;
  }
  bool v = boolean(what);
  return failed() ? std::nullopt : std::optional<bool>(v);
}

float WireReader::real(const char* what) {
  const msgpack::object* o = next(what);
  if (!o) return 0.0f;
  double v = 0.0;
  if (isReal(*o)) {
    // msgpack keeps 32-bit and 64-bit floats alike in f64, so one read covers both.
    v = o->via.f64;
  } else if (isInteger(*o)) {
    v = o->type == msgpack::type::POSITIVE_INTEGER ? static_cast<double>(o->via.u64) : static_cast<double>(o->via.i64);
  } else {
    fail(std::string(what) + ": not a number");
    return 0.0f;
  }
  // Non-finite positions would poison every receiver's scene.
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
    fail(std::string(what) + ": not a finite number");
    return 0.0f;
  }
  return static_cast<float>(v);
}

// The limit counts bytes, not characters, so non-ASCII text reaches it sooner. The result is a
// copy and may outlive the packet.
std::string WireReader::text(const char* what, std::size_t maxBytes) {
  const msgpack::object* o = next(what);
  if (!o) return {};
  if (o->type != msgpack::type::STR) {
    fail(std::string(what) + ": not a string");
    return {};
  }
  if (o->via.str.size > maxBytes) {
    fail(std::string(what) + ": too long");
    return {};
  }
  return std::string(o->via.str.ptr, o->via.str.size);
}

Bytes WireReader::binary(const char* what, std::size_t maxBytes) {
  std::span<const std::uint8_t> b = binaryView(what, maxBytes);
  return Bytes(b.begin(), b.end());
}

// Returns a view into the unpacked message without copying. It is valid only while that message's
// storage lives; binary() makes the copy for callers that keep the bytes.
std::span<const std::uint8_t> WireReader::binaryView(const char* what, std::size_t maxBytes) {
  const msgpack::object* o = next(what);
  if (!o) return {};
  if (o->type != msgpack::type::BIN) {
    fail(std::string(what) + ": not binary");
    return {};
  }
  if (o->via.bin.size > maxBytes) {
    fail(std::string(what) + ": too long");
    return {};
  }
  return {reinterpret_cast<const std::uint8_t*>(o->via.bin.ptr), o->via.bin.size};
}

// The parent moves past the whole nested array at once, however much of it the inner reader
// consumes. Leftover inner elements are noticed only if the caller checks the inner reader.
WireReader WireReader::array(const char* what, std::size_t maxCount) {
  WireReader inner(error_);
  const msgpack::object* o = next(what);
  if (!o) return inner;
  if (o->type != msgpack::type::ARRAY) {
    fail(std::string(what) + ": not an array");
    return inner;
  }
  if (o->via.array.size > maxCount) {
    fail(std::string(what) + ": too many entries");
    return inner;
  }
  inner.items_ = o->via.array.ptr;
  inner.count_ = o->via.array.size;
  return inner;
}

NetVec3 WireReader::vec3(const char* what) {
  WireReader r = array(what, 3);
  // Two numbers fail here, while four are already refused by array() with "too many entries", and
  // that message is the one kept.
  if (r.remaining() != 3) {
    fail(std::string(what) + ": needs 3 numbers");
    return {};
  }
  NetVec3 v;
  v.x = r.real(what);
  v.y = r.real(what);
  v.z = r.real(what);
  return v;
}

NetQuat WireReader::quat(const char* what) {
  WireReader r = array(what, 4);
  if (r.remaining() != 4) {
    fail(std::string(what) + ": needs 4 numbers");
    return {};
  }
  NetQuat q;
  q.x = r.real(what);
  q.y = r.real(what);
  q.z = r.real(what);
  q.w = r.real(what);
  return q;
}

// Picks the value's type from the element itself. Cases that delegate do not move pos_, since the
// method they call does so.
PropertyValue WireReader::propertyValue(const char* what) {
  if (failed() || pos_ >= count_) {
    // Called only for its effect: it records "missing" unless an error is already set.
    next(what);
    return {};
  }
  const msgpack::object& o = items_[pos_];
  switch (o.type) {
    case msgpack::type::NIL:
      ++pos_;
      return std::monostate{};
    case msgpack::type::BOOLEAN:
      return boolean(what);
    case msgpack::type::POSITIVE_INTEGER:
    case msgpack::type::NEGATIVE_INTEGER:
      return integer(what, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64: {
      ++pos_;
      // Unlike real(), this keeps the full double, so 1e300 is a valid property value though not a
      // valid coordinate.
      if (!std::isfinite(o.via.f64)) {
        fail(std::string(what) + ": not a finite number");
        return {};
      }
      return o.via.f64;
    }
    case msgpack::type::STR:
      return text(what, wire::kMaxStringValueBytes);
    default:
      fail(std::string(what) + ": unsupported value type");
      return {};
  }
}

// Yields either the complete map or an empty one, never the part read before a failure. An empty
// result is also what an empty map gives, so the error has to be checked.
Properties WireReader::properties(const char* what) {
  const msgpack::object* o = next(what);
  if (!o) return {};
  if (o->type != msgpack::type::MAP) {
    fail(std::string(what) + ": not a map");
    return {};
  }
  if (o->via.map.size > wire::kMaxPropertiesPerMessage) {
    fail(std::string(what) + ": too many properties");
    return {};
  }
  Properties out;
  for (std::uint32_t i = 0; i < o->via.map.size && !failed(); ++i) {
    const msgpack::object_kv& kv = o->via.map.ptr[i];
    if (kv.key.type != msgpack::type::STR || kv.key.via.str.size == 0 || kv.key.via.str.size > wire::kMaxKeyBytes) {
      fail(std::string(what) + ": bad key");
      break;
    }
    // A one-element view lets the value go through the same checks as any other field.
    msgpack::object single;
    single.type = msgpack::type::ARRAY;
    single.via.array.size = 1;
    // The cast is needed because msgpack's array pointer is non-const; the value is only read
    // through it.
    single.via.array.ptr = const_cast<msgpack::object*>(&kv.val);
    WireReader vr(single, error_);
    PropertyValue v = vr.propertyValue(what);
    std::string key(kv.key.via.str.ptr, kv.key.via.str.size);
    // A repeated key is an error, so the outcome never depends on which of two values came last.
    if (!out.emplace(std::move(key), std::move(v)).second) fail(std::string(what) + ": duplicate key");
  }
  return failed() ? Properties{} : out;
}

std::vector<std::string> WireReader::keyList(const char* what) {
  WireReader r = array(what, wire::kMaxKeyListEntries);
  std::vector<std::string> keys;
  // Once an error is set, next() no longer advances, so this loop depends on remaining() giving 0
  // after a failure.
  while (r.remaining() > 0) {
    std::string k = r.text(what, wire::kMaxKeyBytes);
    if (k.empty()) fail(std::string(what) + ": empty key");
    keys.push_back(std::move(k));
  }
  return keys;
}

// The fields have no names on the wire, so the order of these reads is the format. Too few
// elements show up as a "missing" error naming the first absent field.
RoomOptions WireReader::roomOptions(const char* what) {
  WireReader r = array(what, 7);
  RoomOptions o;
  o.isOpen = r.boolean("options.open");
  o.isVisible = r.boolean("options.visible");
  o.maxPlayers = static_cast<int>(r.integer("options.maxPlayers", 0, 255));
  o.customProperties = r.properties("options.properties");
  o.lobbyProperties = r.keyList("options.lobbyKeys");
  o.sharedPlayerKeys = r.keyList("options.sharedKeys");
  o.masterRoomKeys = r.keyList("options.masterKeys");
  r.expectEnd(what);
  return o;
}

// Owning variant of streamEntryViews, for callers that keep the entries after the message is gone.
std::vector<StreamEntry> WireReader::streamEntries(const char* what) {
  std::vector<StreamEntryView> views;
  streamEntryViews(what, views);
  std::vector<StreamEntry> out;
  out.reserve(views.size());
  for (const StreamEntryView& v : views) out.push_back(StreamEntry{v.id, Bytes(v.values.begin(), v.values.end())});
  return out;
}

// Appends to out without clearing it, so a reused vector must be emptied by the caller. The blobs
// are only measured here; their contents are not decoded.
void WireReader::streamEntryViews(const char* what, std::vector<StreamEntryView>& out) {
  WireReader r = array(what, wire::kMaxStreamEntries);
  while (r.remaining() > 0) {
    WireReader e = r.array("stream entry", 2);
    StreamEntryView entry;
    entry.id = static_cast<int>(e.integer("stream.id", 1, std::numeric_limits<std::int32_t>::max()));
    entry.values = e.binaryView("stream.values", wire::kMaxStreamBytes);
    e.expectEnd("stream entry");
    // Runs even when the entry was bad: an id of 0 sets the error, yet pushes an entry with id 1
    // and no bytes. The contents of out count only if no error is set.
    out.push_back(entry);
  }
}

StreamValue WireReader::streamValue(const char* what) {
  if (failed() || pos_ >= count_) {
    next(what);
    return 0.0f;
  }
  const msgpack::object& o = items_[pos_];
  switch (o.type) {
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64:
      return real(what);
    case msgpack::type::POSITIVE_INTEGER:
    case msgpack::type::NEGATIVE_INTEGER:
      // The range is limited to 32 bits before the cast, so no value is cut off.
      return static_cast<std::int32_t>(
          integer(what, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    case msgpack::type::STR:
      return text(what, wire::kMaxStringValueBytes);
    case msgpack::type::ARRAY:
      // Vectors and rotations carry no tag; the length alone tells them apart. Any other length
      // falls through to the error below.
      if (o.via.array.size == 3) return vec3(what);
      if (o.via.array.size == 4) return quat(what);
      [[fallthrough]];
    default:
      fail(std::string(what) + ": unsupported stream value");
      return 0.0f;
  }
}

}  // namespace tb::rooms
