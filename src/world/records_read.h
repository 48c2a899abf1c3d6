#pragma once
// RecordsRead: a read-only copy of the records table (in a menu, say), filled once on creation.
#include <string_view>

#include "platform/core/component.h"

namespace tb {

class RecordsRead : public Behaviour<RecordsRead> {
 public:
  static constexpr std::string_view kTypeName = "RecordsRead";

  Ref<GameObject> Records100, Records500, Records1000, Records3000, Records5000, Records10000, Records21000,
      Records42000, longestDur;

  void start() override;
};

}  // namespace tb
