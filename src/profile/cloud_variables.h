#pragma once
// The save record in force: "0" until the cloud glue starts, then the local record, the winner
// of a cloud read, and each newly built record.
#include <string>

namespace tb {

struct CloudVariables {
  static inline std::string Highscore = "0";
};

}  // namespace tb
