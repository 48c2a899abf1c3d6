#pragma once
// Countdowns as the reward buttons show them.
#include <string>

namespace tb {

// "mm:ss": whole minutes and the seconds left over, each as at least two digits; a negative
// time shows as "00:00".
std::string minutesSeconds(float seconds);

}  // namespace tb
