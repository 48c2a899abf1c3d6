#pragma once
// The save record: one line of "#"-separated fields that snapshots the profile, kept under
// "tottleSave" and in the cloud saved game of that name.
//
//   0 date "YYYY-MM-DD HH:MM:SS" · 1 user name · 2 battle best · 3 skin index · 4 coins ·
//   5 worn hat · 6 worn bag · 7..9 counts (_Plester, _Vitamin, _Jamu) ·
//   10..17 record times (100 m ... 42 km) · 18 per-user bonus timer ·
//   then "name$value" per catalogue item key present and "skin_name$value" per skin key present.
//
// Text is UTF-8 throughout, so a name such as "Zoë" survives the cloud. A record that does not
// parse completely is refused as a whole: nothing of it is applied.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/wall_clock.h"

namespace tb {

class Profile;

namespace save_record {

inline constexpr int kFixedFields = 19;
// The milestones of the record-time fields 10 to 17.
inline constexpr std::array<int, 8> kRecordMetres = {100, 500, 1000, 3000, 5000, 10000, 21000, 42000};
inline constexpr const char* kNoName = "noname";

struct Entry {
  std::string name;  // an item name, or "skin_" + a skin name
  int value = 0;
};

struct Fields {
  LocalDateTime date;
  std::string userName;
  int multiScore = 0;
  int skin = 0;
  int coins = 0;
  std::string hat;
  std::string bag;
  int plester = 0;
  int vitamin = 0;
  int jamu = 0;
  std::array<float, 8> records{};
  int bonusTime = 0;
  std::vector<Entry> entries;
};

// The record of a profile that has none: "nickname" and seventeen zeros.
std::string defaultRecord(const LocalDateTime& now);

// Packs the profile of the user named by "username" ("noname" when the key is absent). Item
// entries follow `itemNames` (catalogue order), skin entries `skinNames`, each only when its key
// exists.
std::string build(const Profile& profile, const std::vector<std::string>& itemNames,
                  const std::vector<std::string>& skinNames, const LocalDateTime& now);

// The fields of a well-formed record; otherwise nothing, with the reason in `why`.
std::optional<Fields> parse(const std::string& text, std::string& why);
// Just the two fields the choosing rules compare (date and battle best).
bool parseDateAndScore(const std::string& text, LocalDateTime& date, int& score);

// Writes fields 2 to 17 into the profile (`multiScore` in place of field 2, so the caller
// decides between the record's and the leaderboard's); the entries are left alone.
void restoreFixed(const Profile& profile, const Fields& record, int multiScore);
// Writes every "name$value" entry as the per-user key "_" + name.
void restoreEntries(const Profile& profile, const Fields& record);

// True when the bytes are valid UTF-8.
bool isUtf8(const std::string& bytes);

}  // namespace save_record
}  // namespace tb
