/*
 * Turns field values into text and back, and looks up registered members by name. The kind to
 * parse comes from a sample value, not from the text: "1" is read as true, 1 or 1.0 depending on
 * the sample. Both directions use the same form, so a Vec3 is written as three numbers parted by
 * spaces and read from three tokens.
 */
#include "platform/core/reflection.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tb {

namespace {

// %g keeps six significant digits, so 1234567 comes out as 1.23457e+06 and does not read back
// exactly.
std::string floatText(float f) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
  return buf;
}

// Accepts a number only if it fills the whole text and is finite: "1.5x", "" and "1e999" are
// refused.
bool parseFloat(const std::string& s, float& out) {
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

// Unlike strtof, from_chars takes no leading space or plus sign; a number too large for int fails
// too.
bool parseInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

std::string valueToText(const Value& value) {
  struct {
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const { return floatText(f); }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(const Vec3& v) const { return floatText(v.x) + " " + floatText(v.y) + " " + floatText(v.z); }
  } visitor;
  return std::visit(visitor, value);
}

// `out` is written only on success, `error` only on failure.
bool parseValueLike(const Value& like, const std::vector<std::string>& tokens, Value& out, std::string& error) {
  const std::size_t want = std::holds_alternative<Vec3>(like) ? 3 : 1;
  if (tokens.size() != want) {
    error = "expected " + std::to_string(want) + " value token(s), got " + std::to_string(tokens.size());
    return false;
  }
  const std::string& t = tokens[0];
  if (std::holds_alternative<bool>(like)) {
    if (t == "true" || t == "1")
      out = true;
    else if (t == "false" || t == "0")
      out = false;
    else {
      error = "not a boolean: " + t;
      return false;
    }
  } else if (std::holds_alternative<int>(like)) {
    int i = 0;
    if (!parseInt(t, i)) {
      error = "not an integer: " + t;
      return false;
    }
    out = i;
  } else if (std::holds_alternative<float>(like)) {
    float f = 0;
    if (!parseFloat(t, f)) {
      error = "not a number: " + t;
      return false;
    }
    out = f;
  } else if (std::holds_alternative<std::string>(like)) {
    out = t;
  } else {
    Vec3 v;
    for (int i = 0; i < 3; ++i) {
      if (!parseFloat(tokens[i], v[i])) {
        error = "not a number: " + tokens[i];
        return false;
      }
    }
    out = v;
  }
  return true;
}

// With duplicate names the first registered wins. The pointer can go stale once `fields` grows.
const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
  for (const auto& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view operationName) const {
  for (const auto& o : operations)
    if (o.name == operationName) return &o;
  return nullptr;
}

const ReferenceInfo* TypeInfo::reference(std::string_view referenceName) const {
  for (const auto& r : references)
    if (r.name == referenceName) return &r;
  return nullptr;
}

}  // namespace tb
