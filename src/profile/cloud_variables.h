#pragma once
// The save record in force: "0" until the cloud glue starts, then the local record, the winner
// of a cloud read, and each newly built record. One a thread, as the cloud glue's instance: a
// run checked on a thread of the game's own services server must not touch the player's record.
#include <string>

namespace tb {

struct CloudVariables {
  static inline thread_local std::string Highscore = "0";
};

}  // namespace tb
