#pragma once
// A scenario script parsed into commands. Parsing checks every line before anything runs, so a
// malformed line never leaves a half-run scenario behind.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tb::scenario {

// Splits one line into tokens: separated by spaces; a double-quoted token may hold spaces and
// the escapes \n, \" and \\. Returns false with a reason for an unterminated quote or a bad escape.
bool tokenize(const std::string& line, std::vector<std::string>& tokens, std::string& error);

struct Probe {
  std::string name;               // "field", "pos.x", "pref.int", ...
  std::vector<std::string> args;  // its arguments (path, component, key, ...)
  std::string text() const;       // as written, for messages
};

struct Command {
  int line = 0;
  std::string verb;
  std::vector<std::string> args;  // the tokens after the verb, for simple commands
  // expect / until / print
  Probe probe;
  std::string op;
  std::vector<std::string> value;
  std::optional<double> tolerance;
  double seconds = 30.0;  // until: game seconds before it fails as a check
  // repeat
  int count = 0;
  std::vector<Command> body;
};

struct Script {
  std::vector<Command> commands;
};

struct ParseError {
  int line = 0;
  std::string reason;
};

// Parses a whole script. On failure returns nothing and fills `error` with the first bad line.
std::optional<Script> parseScript(const std::string& text, ParseError& error);

// How many value tokens a probe yields (1 for scalars, 2 for 2-D values, 3 for vectors), or 0
// when its kind is only known at run time (fields).
int probeValueArity(const std::string& probeName);

}  // namespace tb::scenario
