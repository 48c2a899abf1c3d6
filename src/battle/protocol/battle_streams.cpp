/*
 * Flattens each state struct into a list of values and rebuilds it on the other side. The stream
 * carries no field names, so an encode and its decode must list the same fields in the same order.
 * Decoding fills a local struct through StreamReader and returns it only if the whole stream
 * fitted, so callers get no half-filled state.
 */
#include "battle/protocol/battle_streams.h"

namespace tb::battle {

namespace {

// Walks a stream in order; the first field of the wrong kind (or a missing one) spoils it.
class StreamReader {
 public:
  explicit StreamReader(const StreamValues& values) : values_(values) {}

  template <typename T>
  StreamReader& operator>>(T& out) {
    // Once a read fails, the later ones in the chain do nothing, so one complete() check at the
    // end is enough.
    if (!ok_ || next_ >= values_.size()) {
      ok_ = false;
      return *this;
    }
    // The stored kind must match exactly: an int32 where a float is expected fails and is not
    // converted.
    const T* v = std::get_if<T>(&values_[next_++]);
    if (v)
      out = *v;
    else
      ok_ = false;
    return *this;
  }
  // Every field read, and nothing left over.
  bool complete() const { return ok_ && next_ == values_.size(); }

 private:
  const StreamValues& values_;
  std::size_t next_ = 0;
  bool ok_ = true;
};

}  // namespace

// Only kinds are checked on reading, so swapping two neighbouring floats on one side would still
// decode, with the values in the wrong fields.
StreamValues encode(const AvatarState& s) {
  return {s.right,      s.left,     s.breek,    s.run,      s.die,
          s.supersonic, s.score,    s.Hat,      s.Foot,     s.Back,
          s.dieLoc,     s.position, s.rotation, s.username, s.countPreventDisconected,
          s.skin,       s.idle,     s.tired,    s.sit,      s.ready,
          s.diePos,     s.getUp,    s.speed};
}

// Not a prefix of the avatar stream: dieLoc follows score directly, giving 18 values against 23.
StreamValues encode(const BotState& s) {
  return {s.right,    s.left,     s.breek, s.run,  s.die,   s.supersonic, s.score, s.dieLoc, s.position,
          s.rotation, s.username, s.skin,  s.idle, s.tired, s.sit,        s.ready, s.diePos, s.getUp};
}

StreamValues encode(const PoseState& s) { return {s.position, s.rotation}; }

std::optional<AvatarState> decodeAvatar(const StreamValues& values) {
  AvatarState s;
  StreamReader r(values);
  r >> s.right >> s.left >> s.breek >> s.run >> s.die >> s.supersonic >> s.score >> s.Hat >> s.Foot >> s.Back >>
      s.dieLoc >> s.position >> s.rotation >> s.username >> s.countPreventDisconected >> s.skin >> s.idle >> s.tired >>
      s.sit >> s.ready >> s.diePos >> s.getUp >> s.speed;
  if (!r.complete()) return std::nullopt;
  return s;
}

std::optional<BotState> decodeBot(const StreamValues& values) {
  BotState s;
  StreamReader r(values);
  r >> s.right >> s.left >> s.breek >> s.run >> s.die >> s.supersonic >> s.score >> s.dieLoc >> s.position >>
      s.rotation >> s.username >> s.skin >> s.idle >> s.tired >> s.sit >> s.ready >> s.diePos >> s.getUp;
  if (!r.complete()) return std::nullopt;
  return s;
}

std::optional<PoseState> decodePose(const StreamValues& values) {
  PoseState s;
  StreamReader r(values);
  r >> s.position >> s.rotation;
  if (!r.complete()) return std::nullopt;
  return s;
}

}  // namespace tb::battle
