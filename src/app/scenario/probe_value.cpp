/*
 * Turns probe values into text and JSON, and decides whether a value satisfies the expected tokens
 * of a scenario. Both forms share one number format, so a printed value and one quoted in a
 * failure look alike. The comparison tries the text operators first, whatever the kind of value,
 * and then branches on that kind. Its return value says only whether the comparison made sense;
 * the verdict is in `holds`.
 */
#include "app/scenario/probe_value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>

namespace tb::scenario {

namespace {

std::string number(double d) {
  // Whole numbers below 1e15 keep all their digits: 1234567890 stays as it is, where %.9g would
  // give 1.23456789e+09.
  if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", d);
    return buf;
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.9g", d);
  return buf;
}

std::string jsonString(const std::string& s) {
  std::string out = "\"";
  // Read as unsigned, so UTF-8 bytes from 0x80 up are not negative and do not fall into the
  // control character branch.
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

bool toNumber(const std::string& s, double& out) {
  if (s == "true") {
    out = 1;
    return true;
  }
  if (s == "false") {
    out = 0;
    return true;
  }
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // The whole token must be used up: "12px" stops at the 'p' and is refused. An empty token also
  // ends where it starts, hence the separate test.
  return !s.empty() && end == s.c_str() + s.size();
}

bool compareNumbers(double a, const std::string& op, double b, double tol) {
  if (op == "==") return a == b;
  if (op == "!=") return a != b;
  if (op == "<") return a < b;
  if (op == "<=") return a <= b;
  if (op == ">") return a > b;
  if (op == ">=") return a >= b;
  if (op == "~") return std::abs(a - b) <= tol;
  return false;
}

}  // namespace

std::string toText(const ProbeValue& v) {
  if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  if (auto* d = std::get_if<double>(&v)) return number(*d);
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  std::string out;
  for (double d : std::get<std::vector<double>>(v)) out += (out.empty() ? "" : " ") + number(d);
  return out;
}

std::string toJson(const ProbeValue& v) {
  if (auto* s = std::get_if<std::string>(&v)) return jsonString(*s);
  if (auto* vec = std::get_if<std::vector<double>>(&v)) {
    std::string out = "[";
    for (std::size_t i = 0; i < vec->size(); ++i) out += (i ? "," : "") + number((*vec)[i]);
    return out + "]";
  }
  return toText(v);
}

bool compare(const ProbeValue& actual, const std::string& op, const std::vector<std::string>& expected,
             std::optional<double> tolerance, bool& holds, std::string& reason) {
  const double tol = tolerance.value_or(0.001);
  if (op == "contains" || op == "!contains") {
    // For !contains the right side is false, so the check holds when the text was not found.
    // Vectors are searched in their text form: "2 3" is found in "1 2 3".
    holds = (toText(actual).find(expected.at(0)) != std::string::npos) == (op == "contains");
    return true;
  }
  if (op == "matches") {
    // The parser has checked the expression.
    holds = std::regex_match(toText(actual), std::regex(expected.at(0)));
    return true;
  }
  if (auto* s = std::get_if<std::string>(&actual)) {
    if (op != "==" && op != "!=") {
      reason = "a text compares only with ==, != or contains";
      return false;
    }
    holds = (*s == expected.at(0)) == (op == "==");
    return true;
  }
  if (auto* vec = std::get_if<std::vector<double>>(&actual)) {
    if (expected.size() != vec->size()) {
      reason = "expected " + std::to_string(vec->size()) + " numbers";
      return false;
    }
    if (op != "==" && op != "!=" && op != "~") {
      reason = "a vector compares only with ==, != or ~";
      return false;
    }
    bool all = true;
    for (std::size_t i = 0; i < vec->size(); ++i) {
      double e = 0;
      if (!toNumber(expected[i], e)) {
        reason = "not a number: " + expected[i];
        return false;
      }
      // Even == allows 1e-6 per component, because a float widened to double is rarely the decimal
      // in the script: 0.1f is about 0.1000000015. Single numbers below are compared exactly under
      // ==.
      const double eps = op == "~" ? tol : 1e-6;
      all = all && std::abs((*vec)[i] - e) <= eps;
    }
    // Under != one differing component is enough for the check to hold.
    holds = op == "!=" ? !all : all;
    return true;
  }
  // A boolean becomes 1 or 0, as toNumber does with the words, so true equals both "true" and "1".
  const double a =
      std::holds_alternative<bool>(actual) ? (std::get<bool>(actual) ? 1.0 : 0.0) : std::get<double>(actual);
  double e = 0;
  if (expected.size() != 1 || !toNumber(expected[0], e)) {
    reason = "expected a number or a boolean";
    return false;
  }
  holds = compareNumbers(a, op, e, tol);
  return true;
}

}  // namespace tb::scenario
