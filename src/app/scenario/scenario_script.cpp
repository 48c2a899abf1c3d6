/*
 * Turns scenario text into a tree of commands, or refuses the whole text at the first bad line
 * with its number and a reason. parseScript splits the text into lines, tokenize cuts a line into
 * tokens, and a LineParser checks them against the rules for the verb. Commands between repeat and
 * end go into the body of the repeat, tracked by a stack of open lists. The runner depends on
 * these checks, since it indexes and converts arguments without testing them again.
 */
#include "app/scenario/scenario_script.h"

#include <charconv>
#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace tb::scenario {

namespace {

// Probe name -> number of arguments it takes.
const std::map<std::string, int>& probeArgCounts() {
  // ScenarioRunner::read indexes its arguments by these counts, so a changed count has to be
  // matched there. A path counts as one argument.
  static const std::map<std::string, int> table = {
      {"field", 3},
      {"pref.int", 1},
      {"pref.float", 1},
      {"pref.string", 1},
      {"pref.exists", 1},
      {"exists", 1},
      {"active", 1},
      {"text", 1},
      {"pos", 1},
      {"pos.x", 1},
      {"pos.y", 1},
      {"pos.z", 1},
      {"scale", 1},
      {"anchored", 1},
      {"size", 1},
      {"fill", 1},
      {"interactable", 1},
      {"anim.bool", 2},
      {"anim.float", 2},
      {"anim.state", 2},
      {"anim.speed", 1},
      {"count.tag", 1},
      {"count.name", 1},
      {"scene", 0},
      {"time", 0},
      {"frame", 0},
      {"quit", 0},
      {"log", 1},
      {"reports", 1},
      {"ads.shown", 1},
      {"vibrations", 0},
      {"shakes", 0},
      {"share.count", 0},
      {"share.text", 0},
      {"share.subject", 0},
      {"share.file", 0},
      {"notified", 1},
      {"update.completed", 0},
      {"notified.delay", 1},
      // The game services of a headless run.
      {"cloud.data", 0},
      {"cloud.commits", 0},
      {"signedin", 0},
      {"achievement.steps", 1},
  };
  return table;
}

// Operators are matched as whole tokens, so they must be set off by spaces from the probe and the
// value.
const std::set<std::string> kOps = {"==", "!=", "<", "<=", ">", ">=", "~", "contains", "!contains", "matches"};

// The whole string must be used up, so "3x" is refused. strtod also accepts "inf" and "nan" and
// turns "1e999" into infinity; the isfinite test refuses these.
bool isNumber(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(v);
}

// Both bounds are inclusive. from_chars accepts no leading blank or '+', and reports an error for
// an empty string or a value too large for long long.
bool isInteger(const std::string& s, long long lo, long long hi) {
  long long v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size() && v >= lo && v <= hi;
}

// Checks the tokens of one line. It refers to the caller's tokens and reason string, so it must
// not outlive them, and t must hold at least the verb. Checks return true or go through fail,
// which stores the reason and returns false; that is what allows chains such as "test ||
// fail(...)".
struct LineParser {
  int line;
  const std::vector<std::string>& t;
  std::string& error;

  bool fail(std::string reason) {
    error = std::move(reason);
    return false;
  }
  bool count(std::size_t n) {
    if (t.size() - 1 == n) return true;
    return fail("'" + t[0] + "' takes " + std::to_string(n) + " argument(s), got " + std::to_string(t.size() - 1));
  }
  // The range is half open: numbers(2, 4) checks tokens 2 and 3.
  bool numbers(std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
      if (!isNumber(t[i])) return fail("not a number: '" + t[i] + "'");
    return true;
  }
  bool onOff(std::size_t i, const char* a, const char* b) {
    if (t[i] == a || t[i] == b) return true;
    return fail("expected " + std::string(a) + " or " + b + ", got '" + t[i] + "'");
  }

  // Reads a probe starting at token i; on success i points past it.
  bool probe(std::size_t& i, Probe& out) {
    if (i >= t.size()) return fail("missing probe");
    auto it = probeArgCounts().find(t[i]);
    if (it == probeArgCounts().end()) return fail("unknown probe '" + t[i] + "'");
    out.name = t[i++];
    const std::size_t n = static_cast<std::size_t>(it->second);
    // For "print field @P Comp", i is 2 after the name and three arguments are needed; 5 is more
    // than the 4 tokens, so the line is refused. Tokens beyond the arguments are left for the
    // caller to judge.
    if (i + n > t.size()) return fail("probe '" + out.name + "' takes " + std::to_string(n) + " argument(s)");
    out.args.assign(t.begin() + static_cast<std::ptrdiff_t>(i), t.begin() + static_cast<std::ptrdiff_t>(i + n));
    i += n;
    if (out.name == "anim.state" && !isInteger(out.args[1], 0, 31)) return fail("anim.state needs a layer number");
    return true;
  }

  // In these chains count comes first, because the later tests index t without a bounds check, and
  // numbers comes before any std::stod, which throws on text that is not a number. A new command
  // needs a rule here as well as a handler in the runner.
  bool simple(Command& c) {
    const std::string& v = t[0];
    if (v == "screen") return count(2) && isPositive(1) && isPositive(2);
    if (v == "seed") return count(1) && (isInteger(t[1], 0, 4294967295LL) || fail("seed must be a whole number"));
    if (v == "clock") return count(1);  // the date is checked by the runner's parser below
    if (v == "clock.advance" || v == "wait") return count(1) && numbers(1, 2) && nonNegative(1);
    if (v == "dt") return count(1) && numbers(1, 2) && (std::stod(t[1]) > 0 || fail("dt must be above 0"));
    if (v == "realtime") return count(1) && onOff(1, "on", "off");
    if (v == "prefs.int") return count(2) && (isInteger(t[2], INT32_MIN, INT32_MAX) || fail("not a 32-bit integer"));
    if (v == "prefs.float") return count(2) && numbers(2, 3);
    if (v == "prefs.string") return count(2);
    if (v == "prefs.delete") return count(1);
    if (v == "prefs.clear") return count(0);
    if (v == "scene") return count(1);
    if (v == "frames") return count(1) && (isInteger(t[1], 0, 100000000) || fail("frames needs a count"));
    if (v == "touch.down" || v == "touch.move" || v == "touch.up")
      return count(3) && (isInteger(t[1], 0, 1000) || fail("touch id must be a whole number")) && numbers(2, 4);
    if (v == "tap") return count(2) && numbers(1, 3);
    if (v == "key.down" || v == "key.up" || v == "key.tap")
      return count(1) && (knownKey(t[1]) || fail("unknown key '" + t[1] + "'"));
    if (v == "click" || v == "invoke") return count(1);
    // Four tokens are a call without arguments. How many more an operation or a field takes
    // depends on its type, which the runner looks up when the command is executed.
    if (v == "call") return (t.size() >= 4) || fail("call takes PATH COMPONENT OPERATION [ARG...]");
    if (v == "set") return (t.size() >= 5) || fail("set takes PATH COMPONENT FIELD VALUE");
    if (v == "signin") {
      // Three tokens are accepted just for "signin on NAME"; other forms fall through to the
      // one-argument rule.
      if (t.size() == 3) return t[1] == "on" || fail("only 'signin on' takes a name");
      return count(1) && (t[1] == "on" || t[1] == "off" || t[1] == "cancel" ||
                          fail("expected on or off (or cancel), got '" + t[1] + "'"));
    }
    if (v == "cloud.data" || v == "cloud.conflict") return count(1);
    if (v == "cloud.fail" || v == "leaderboard.fail") return count(1) && onOff(1, "on", "off");
    if (v == "leaderboard.entry")
      return count(3) && (isInteger(t[2], INT32_MIN, INT32_MAX) || fail("the score is a whole number")) &&
             (isInteger(t[3], 1, INT32_MAX) || fail("the rank is a whole number from 1"));
    if (v == "leaderboard.run") return count(2);
    if (v == "ads.fill") return count(1) && onOff(1, "on", "off");
    if (v == "ads.finish") return count(1) && onOff(1, "earned", "skipped");
    if (v == "update") return count(1) && onOff(1, "available", "none");
    if (v == "update.progress")
      return count(1) && numbers(1, 2) &&
             ((std::stod(t[1]) >= 0 && std::stod(t[1]) <= 1) || fail("update.progress takes a share from 0 to 1"));
    if (v == "update.downloaded") return count(0);
    if (v == "ads.delay") return count(1) && numbers(1, 2) && nonNegative(1);
    (void)c;
    return fail("unknown command '" + v + "'");
  }
  bool isPositive(std::size_t i) { return isInteger(t[i], 1, 100000) || fail("not a positive size: '" + t[i] + "'"); }
  bool nonNegative(std::size_t i) { return std::stod(t[i]) >= 0 || fail("must not be negative"); }
  // Key names are case-sensitive, and these are the ones a script can pass on to keyFromName.
  static bool knownKey(const std::string& k) {
    static const std::set<std::string> keys = {"Left", "Right", "Up", "Down", "Z", "Escape", "Space", "Return"};
    return keys.count(k) > 0;
  }

  // expect PROBE OP VALUE [TOLERANCE], or until PROBE OP VALUE [SECONDS].
  bool expect(Command& c) {
    const bool until = c.verb == "until";
    std::size_t i = 1;
    if (!probe(i, c.probe)) return false;
    if (i >= t.size()) return fail("expect needs an operator and a value");
    c.op = t[i++];
    if (!kOps.count(c.op)) return fail("unknown operator '" + c.op + "'");
    std::vector<std::string> rest(t.begin() + static_cast<std::ptrdiff_t>(i), t.end());
    if (rest.empty()) return fail("expect needs a value");
    int arity = probeValueArity(c.probe.name);
    // The type of a field is unknown here, so the token count decides: "== 1 2 3" is a vector,
    // while "~ 5 0.1" is one value and a tolerance.
    if (arity == 0) arity = rest.size() >= 3 ? 3 : 1;  // a field: a vector is three numbers
    const bool textOp = c.op == "contains" || c.op == "!contains" || c.op == "matches";
    // Text operators take a single token even for a vector probe, so text with spaces has to be
    // quoted.
    if (textOp) arity = 1;
    if (rest.size() < static_cast<std::size_t>(arity) || rest.size() > static_cast<std::size_t>(arity) + 1)
      return fail("expected " + std::to_string(arity) + " value token(s) and an optional tolerance");
    c.value.assign(rest.begin(), rest.begin() + arity);
    // One token beyond the value means different things: for until it is the time limit in seconds
    // and must be above 0, for expect it is the tolerance and may be 0. An until with '~'
    // therefore cannot set a tolerance.
    if (rest.size() == static_cast<std::size_t>(arity) + 1 && until) {
      if (!isNumber(rest.back()) || std::stod(rest.back()) <= 0) return fail("seconds must be a number > 0");
      c.seconds = std::stod(rest.back());
    } else if (rest.size() == static_cast<std::size_t>(arity) + 1) {
      if (!isNumber(rest.back()) || std::stod(rest.back()) < 0) return fail("tolerance must be a number >= 0");
      if (c.op != "~") return fail("a tolerance only goes with '~'");
      c.tolerance = std::stod(rest.back());
    }
    // Compiled once and thrown away, so that a bad pattern is refused before the game has run a
    // single frame.
    if (c.op == "matches") {
      try {
        std::regex check(c.value[0]);
      } catch (const std::regex_error&) {
        return fail("not a regular expression: '" + c.value[0] + "'");
      }
    }
    if (arity > 1)
      for (const auto& v : c.value)
        if (!isNumber(v)) return fail("a vector value is numbers, got '" + v + "'");
    // true and false are let through beside numbers. == and != are not tested here and accept any
    // text.
    if ((c.op == "<" || c.op == "<=" || c.op == ">" || c.op == ">=" || c.op == "~") && arity == 1 &&
        !isNumber(c.value[0]) && c.value[0] != "true" && c.value[0] != "false")
      return fail("'" + c.op + "' compares numbers, got '" + c.value[0] + "'");
    return true;
  }
};

}  // namespace

// Arguments are joined without quotes, so one that holds a space cannot be told apart in the
// result; it serves messages and printed output.
std::string Probe::text() const {
  std::string s = name;
  for (const auto& a : args) s += " " + a;
  return s;
}

// 0 means that the name alone does not tell; LineParser::expect then decides from the tokens.
// Single components such as pos.x fall through to 1.
int probeValueArity(const std::string& probeName) {
  if (probeName == "pos" || probeName == "scale") return 3;
  if (probeName == "anchored" || probeName == "size") return 2;
  if (probeName == "field") return 0;
  return 1;
}

// Splits at spaces, tabs and '\r', so lines with Windows endings work. A quoted token may hold
// blanks and the escapes \n, \" and \\, and "" gives an empty token. '#' is an ordinary character
// here, which lets paths begin with it. On an error, tokens may hold the part read so far.
bool tokenize(const std::string& line, std::vector<std::string>& tokens, std::string& error) {
  tokens.clear();
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n) {
    while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= n) break;
    std::string token;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < n) {
        const char ch = line[i++];
        if (ch == '"') {
          closed = true;
          break;
        }
        if (ch == '\\') {
          // A backslash at the very end of the line leaves closed false, so it is reported as an
          // unterminated quote.
          if (i >= n) break;
          const char e = line[i++];
          if (e == 'n')
            token += '\n';
          else if (e == '"')
            token += '"';
          else if (e == '\\')
            token += '\\';
          else {
            error = std::string("unknown escape \\") + e;
            return false;
          }
        } else {
          token += ch;
        }
      }
      if (!closed) {
        error = "unterminated quote";
        return false;
      }
      if (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        error = "a quoted token must be followed by a space";
        return false;
      }
    } else {
      while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        if (line[i] == '"') {
          error = "a quote inside a token";
          return false;
        }
        token += line[i++];
      }
    }
    tokens.push_back(std::move(token));
  }
  return true;
}

std::optional<Script> parseScript(const std::string& text, ParseError& error) {
  Script script;
  // stack.back() is the list that receives the next command. The stack holds one entry more than
  // openRepeats, the top-level list, so both are pushed and popped together.
  std::vector<std::vector<Command>*> stack{&script.commands};
  std::vector<Command*> openRepeats;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    // A comment is skipped whole, whatever quotes it holds.
    const std::size_t first = raw.find_first_not_of(" \t\r");
    // '#' starts a comment just as the first character of a line; further on it belongs to a
    // token, as in "click #Button".
    if (first == std::string::npos || raw[first] == '#') continue;
    std::vector<std::string> t;
    std::string reason;
    if (!tokenize(raw, t, reason)) {
      error = {lineNo, reason};
      return std::nullopt;
    }
    if (t.empty()) continue;
    Command c;
    c.line = lineNo;
    c.verb = t[0];
    c.args.assign(t.begin() + 1, t.end());
    LineParser p{lineNo, t, reason};
    bool ok = true;
    if (c.verb == "repeat") {
      ok = p.count(1) && (isInteger(t[1], 0, 100000000) || p.fail("repeat needs a count"));
      if (ok) {
        c.count = std::stoi(t[1]);
        stack.back()->push_back(std::move(c));
        // These pointers into vectors stay valid because the enclosing list does not grow while
        // its repeat is open: new commands go into the body until end pops it. The continue skips
        // the push at the bottom of the loop, since c has already been moved from.
        openRepeats.push_back(&stack.back()->back());
        stack.push_back(&openRepeats.back()->body);
        continue;
      }
    } else if (c.verb == "end") {
      ok = p.count(0) && (openRepeats.size() > 0 || p.fail("'end' without 'repeat'"));
      if (ok) {
        openRepeats.pop_back();
        stack.pop_back();
        continue;
      }
    } else if (c.verb == "expect" || c.verb == "until") {
      ok = p.expect(c);
    } else if (c.verb == "print") {
      std::size_t i = 1;
      ok = p.probe(i, c.probe) && (i == t.size() || p.fail("print takes only a probe"));
    } else {
      ok = p.simple(c);
    }
    if (!ok) {
      error = {lineNo, reason};
      return std::nullopt;
    }
    stack.back()->push_back(std::move(c));
  }
  if (!openRepeats.empty()) {
    // Names the innermost repeat still open, which is the one the next end would have closed.
    error = {openRepeats.back()->line, "'repeat' without 'end'"};
    return std::nullopt;
  }
  return script;
}

}  // namespace tb::scenario
