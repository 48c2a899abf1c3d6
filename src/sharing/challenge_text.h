#pragma once
// The words of the end-of-run challenge share.
#include <string>
#include <string_view>

namespace tb {

inline constexpr const char* kChallengeSubject = "I challenge you to beat my Run in Tottle Bear";

// The run's distance in whole metres, rounded up (10.2 m is shared as 11), and the store link.
std::string challengeText(float distance, std::string_view storeLink);

}  // namespace tb
