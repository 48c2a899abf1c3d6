/*
 * Converts between a profile and a text record whose fields are identified by position alone.
 * build writes the fields in a fixed order, parse checks a text and turns it into a Fields, and
 * the two restore functions write a Fields back under per-user keys. Nothing is kept between
 * calls. Since position is the only link, a change to the fixed fields has to be made in build,
 * defaultRecord, parse and kFixedFields together.
 */
#include "profile/save_record.h"

#include <charconv>
#include <cmath>

#include "profile/profile.h"
#include "profile/profile_keys.h"

namespace tb::save_record {

namespace {

// Keeps empty pieces, so positions hold: "a##b#" gives "a", "", "b", "". An empty text gives one
// empty piece, not an empty list.
std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = text.find('#', from);
    if (at == std::string::npos) {
      out.push_back(text.substr(from));
      return out;
    }
    out.push_back(text.substr(from, at - from));
    from = at + 1;
  }
}

// The whole string has to be consumed, so "12x", " 12" and a number too large for int are refused.
// After a false result out may still have changed: "12x" leaves 12 in it.
bool toInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

bool toFloat(const std::string& s, float& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars also accepts "inf" and "nan", which isfinite turns away.
  return !s.empty() && ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// Shortest text that reads back as the same float.
std::string floatText(float v) {
  char buf[32];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, p) : "0";
}

std::string recordKey(int metres) { return std::string(suffix::recordsPrefix) + std::to_string(metres); }

}  // namespace

// The date, "nickname" and seventeen zeros make 2 + 17 = 19 fields, which is kFixedFields.
std::string defaultRecord(const LocalDateTime& now) {
  std::string out = WallClock::format(now) + "#nickname#";
  for (int i = 0; i < 17; ++i) out += "0#";
  return out;
}

std::string build(const Profile& p, const std::vector<std::string>& itemNames,
                  const std::vector<std::string>& skinNames, const LocalDateTime& now) {
  std::string out;
  // Each field ends with its own "#", including the last, so parse finds an empty piece at the end
  // and drops it.
  auto field = [&out](const std::string& value) {
    out += value;
    out += '#';
  };
  auto intField = [&](std::string_view suffix) { field(std::to_string(p.userInt(suffix))); };
  // An absent name is written as "0" to hold its place; leaving it out would shift every later
  // field.
  auto nameField = [&](std::string_view suffix) { field(p.hasKey(p.key(suffix)) ? p.userString(suffix) : "0"); };

  field(WallClock::format(now));
  field(p.hasKey(keys::username) ? p.getString(keys::username) : kNoName);
  intField(suffix::multiScore);
  intField(suffix::bearMaterial);
  intField(suffix::coinAmount);
  nameField(suffix::hatUse);
  nameField(suffix::bagUse);
  intField(suffix::plester);
  intField(suffix::vitamin);
  intField(suffix::jamu);
  // Eight times, in kRecordMetres order, fill fields 10 to 17; restoreFixed pairs them by the same
  // index.
  for (int metres : kRecordMetres) field(floatText(p.userFloat(recordKey(metres))));
  intField(suffix::userBonusTime);
  for (const std::string& item : itemNames) {
    const std::string suffixText = std::string(suffix::itemPrefix) + item;
    // The "$" separates name from value, so an item "cap" stored as 2 becomes "cap$2". An absent
    // key adds nothing, which is possible here because entries are read by name, not by position.
    if (p.hasKey(p.key(suffixText))) field(item + "$" + std::to_string(p.userInt(suffixText)));
  }
  for (const std::string& skin : skinNames) {
    const std::string suffixText = std::string(suffix::skinPrefix) + skin;
    if (p.hasKey(p.key(suffixText))) field("skin_" + skin + "$" + std::to_string(p.userInt(suffixText)));
  }
  return out;
}

std::optional<Fields> parse(const std::string& text, std::string& why) {
  if (!isUtf8(text)) {
    why = "not UTF-8 text";
    return std::nullopt;
  }
  std::vector<std::string> f = split(text);
  if (!f.empty() && f.back().empty()) f.pop_back();  // the closing "#"
  // This check has to come before the indexing below, which reaches f[18] without further tests.
  if (static_cast<int>(f.size()) < kFixedFields) {
    why = std::to_string(f.size()) + " fields, fewer than " + std::to_string(kFixedFields);
    return std::nullopt;
  }
  Fields r;
  if (!WallClock::parse(f[0], r.date)) {
    why = "field 0 is not a date: \"" + f[0] + "\"";
    return std::nullopt;
  }
  r.userName = f[1];
  r.hat = f[5];
  r.bag = f[6];
  // Pairs each whole-number field with its target in r. Fields 5 and 6 are text and 10 to 17 are
  // floats, so they are handled apart.
  const std::pair<int, int*> ints[] = {{2, &r.multiScore}, {3, &r.skin}, {4, &r.coins},     {7, &r.plester},
                                       {8, &r.vitamin},    {9, &r.jamu}, {18, &r.bonusTime}};
  for (auto [index, target] : ints)
    if (!toInt(f[static_cast<std::size_t>(index)], *target)) {
      why = "field " + std::to_string(index) + " is not a whole number: \"" + f[static_cast<std::size_t>(index)] + "\"";
      return std::nullopt;
    }
  for (std::size_t i = 0; i < r.records.size(); ++i)
    if (!toFloat(f[10 + i], r.records[i])) {
      why = "field " + std::to_string(10 + i) + " is not a number: \"" + f[10 + i] + "\"";
      return std::nullopt;
    }
  for (std::size_t i = kFixedFields; i < f.size(); ++i) {
    const std::string& e = f[i];
    const std::size_t dollar = e.find('$');
    Entry entry;
    // Needs exactly one "$", a name before it and a whole number after it: "cap$2" passes, while
    // "$2", "cap$" and "a$b$2" fail. An empty field fails too, so a record with entries cannot end
    // in "##".
    if (dollar == std::string::npos || dollar == 0 || e.find('$', dollar + 1) != std::string::npos ||
        !toInt(e.substr(dollar + 1), entry.value)) {
      why = "field " + std::to_string(i) + " is not a name$value entry: \"" + e + "\"";
      return std::nullopt;
    }
    entry.name = e.substr(0, dollar);
    r.entries.push_back(std::move(entry));
  }
  return r;
}

// Checks neither the encoding nor the remaining fields, so true does not mean that parse would
// accept the text. On false, date or score may already have been overwritten.
bool parseDateAndScore(const std::string& text, LocalDateTime& date, int& score) {
  const std::vector<std::string> f = split(text);
  return f.size() > 2 && WallClock::parse(f[0], date) && toInt(f[2], score);
}

// The record's date, user name and bonus timer are not written. A hat or bag that was absent comes
// back as the stored text "0", which build then writes out as "0" again.
void restoreFixed(const Profile& p, const Fields& r, int multiScore) {
  p.setUserInt(suffix::multiScore, multiScore);
  p.setUserInt(suffix::bearMaterial, r.skin);
  p.setUserInt(suffix::coinAmount, r.coins);
  p.setUserString(suffix::hatUse, r.hat);
  p.setUserString(suffix::bagUse, r.bag);
  p.setUserInt(suffix::plester, r.plester);
  p.setUserInt(suffix::vitamin, r.vitamin);
  p.setUserInt(suffix::jamu, r.jamu);
  for (std::size_t i = 0; i < kRecordMetres.size(); ++i) p.setUserFloat(recordKey(kRecordMetres[i]), r.records[i]);
}

// Skin entries still carry "skin_" in their name, so they need no branch of their own. Keys that
// the record does not mention keep their values.
void restoreEntries(const Profile& p, const Fields& r) {
  for (const Entry& e : r.entries) p.setUserInt(std::string(suffix::itemPrefix) + e.name, e.value);
}

bool isUtf8(const std::string& bytes) {
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    // The lead byte gives the sequence length; a stray continuation byte or 0xF8 and above gives 0
    // and is refused.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > n) return false;
    // Drops the length bits of the lead byte, then each following byte adds six bits. For "ë",
    // bytes C3 AB: 0x03 shifted by six is 0xC0, and adding 0x2B gives 0xEB.
    std::uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(bytes[i + k]);
      if ((cc >> 6) != 0x2) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
        (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
      return false;
    i += len;
  }
  return true;
}

}  // namespace tb::save_record
