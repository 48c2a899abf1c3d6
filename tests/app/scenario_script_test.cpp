/*
 * Checks the scenario language without a game: splitting lines into tokens, building the command
 * tree, refusing bad lines, and comparing probe values with expected ones. Parsing settles the
 * shape of a command, such as argument counts, operators and how many numbers a value has, so a
 * mistake is reported with its line before anything plays. The comparison and JSON helpers are
 * tested directly on hand-made values.
 */
#include "app/scenario/scenario_script.h"

#include <gtest/gtest.h>

#include "app/scenario/probe_value.h"

namespace tb::scenario {
namespace {

TEST(ScenarioTokens, QuotesAndEscapes) {
  std::vector<std::string> t;
  std::string error;
  ASSERT_TRUE(tokenize(R"(expect text "Canvas/My Label" == "say \"hi\"\nnow \\ ok")", t, error));
  EXPECT_EQ(t, (std::vector<std::string>{"expect", "text", "Canvas/My Label", "==", "say \"hi\"\nnow \\ ok"}));
  ASSERT_TRUE(tokenize("  frames   3  ", t, error));
  EXPECT_EQ(t, (std::vector<std::string>{"frames", "3"}));
  // An empty pair of quotes still makes a token; otherwise a preference could not be set to an
  // empty string.
  ASSERT_TRUE(tokenize(R"(prefs.string k "")", t, error));
  EXPECT_EQ(t.back(), "");
}

TEST(ScenarioScript, RepeatBlocksNest) {
  ParseError error;
  auto script =
      parseScript("# comment\n\nrepeat 2\n  repeat 3\n    frames 1\n  end\n  tap 1 2\nend\nframes 5\n", error);
  ASSERT_TRUE(script) << error.reason;
  // `end` closes a block and is not stored as a command, so the top level holds the outer repeat
  // and `frames 5`, and the outer body holds the inner repeat and the tap.
  ASSERT_EQ(script->commands.size(), 2u);
  EXPECT_EQ(script->commands[0].count, 2);
  ASSERT_EQ(script->commands[0].body.size(), 2u);
  EXPECT_EQ(script->commands[0].body[0].body.size(), 1u);
  // The comment and the blank line count as lines, which keeps reported numbers in step with the
  // text.
  EXPECT_EQ(script->commands[1].line, 9);
}

TEST(ScenarioScript, ExpectReadsProbeOperatorValueAndTolerance) {
  ParseError error;
  auto script = parseScript(
      "expect field @Player TouchControl speedContainer ~ 2.5 0.1\n"
      "expect pos @Player ~ 0 1.25 10 0.5\n"
      "expect anchored Canvas/Bar == 10 20\n"
      "expect text Canvas/Label contains \"metres\"\n"
      "print field @Player TouchControl target\n",
      error);
  ASSERT_TRUE(script) << error.line << ": " << error.reason;
  const auto& c = script->commands;
  EXPECT_EQ(c[0].probe.args, (std::vector<std::string>{"@Player", "TouchControl", "speedContainer"}));
  EXPECT_EQ(c[0].value, (std::vector<std::string>{"2.5"}));
  EXPECT_DOUBLE_EQ(*c[0].tolerance, 0.1);
  // The probe decides how many numbers belong to the value. A position takes three, so the fourth
  // number after `~` is the tolerance; an anchored position takes two, so 10 and 20 are both value
  // and no tolerance is left.
  EXPECT_EQ(c[1].value.size(), 3u);
  EXPECT_DOUBLE_EQ(*c[1].tolerance, 0.5);
  EXPECT_EQ(c[2].value.size(), 2u);
  EXPECT_FALSE(c[2].tolerance);
  EXPECT_EQ(c[3].op, "contains");
}

TEST(ScenarioScript, UntilReadsACheckAndItsSeconds) {
  ParseError error;
  auto script = parseScript(
      "until field #RoomController RoomController roomBet == 100 12.5\n"
      "until pos @Player ~ 0 1.25 10\n"
      "until text Canvas/Label contains \"Ready\"\n",
      error);
  ASSERT_TRUE(script) << error.line << ": " << error.reason;
  const auto& c = script->commands;
  // A number left over after the value means seconds in `until`, while in `expect` it means a
  // tolerance. The position below uses up all three of its numbers, so its time limit falls back
  // to the default.
  EXPECT_EQ(c[0].value, (std::vector<std::string>{"100"}));
  EXPECT_DOUBLE_EQ(c[0].seconds, 12.5);
  EXPECT_FALSE(c[0].tolerance) << "the number after the value is seconds, not a tolerance";
  EXPECT_EQ(c[1].value.size(), 3u);
  EXPECT_DOUBLE_EQ(c[1].seconds, 30.0) << "the default";
  EXPECT_EQ(c[2].op, "contains");
}

// One bad script: its text, the line the error must name, counted from 1, and a fragment of the
// reason. Matching only a fragment leaves the rest of the message free to change.
struct Malformed {
  const char* text;
  int line;
  const char* reasonContains;
};

class MalformedLines : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedLines, AreRefusedWithTheirLineAndReason) {
  ParseError error;
  EXPECT_FALSE(parseScript(GetParam().text, error));
  EXPECT_EQ(error.line, GetParam().line);
  EXPECT_NE(error.reason.find(GetParam().reasonContains), std::string::npos) << error.reason;
}

// gtest names these cases by their position, so a row added at the end leaves the names of the
// others alone. An unclosed `repeat` is reported at the line that opened it, not at the end of the
// text. `prefs.int` refuses 99999999999 because the largest 32-bit value is 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedLines,
    ::testing::Values(
        Malformed{"frames 1\njump 3\n", 2, "unknown command"}, Malformed{"frames\n", 1, "takes 1"},
        Malformed{"frames many\n", 1, "count"}, Malformed{"tap 1\n", 1, "takes 2"},
        Malformed{"tap x 2\n", 1, "not a number"}, Malformed{"key.tap F12\n", 1, "unknown key"},
        Malformed{"expect field @P T\n", 1, "takes 3"}, Malformed{"expect time >> 1\n", 1, "unknown operator"},
        Malformed{"expect time >\n", 1, "needs a value"}, Malformed{"expect time > soon\n", 1, "compares numbers"},
        Malformed{"expect time == 1 0.1\n", 1, "only goes with '~'"},
        Malformed{"expect pos @P == 1 2\n", 1, "value token"}, Malformed{"expect wobble 3 == 1\n", 1, "unknown probe"},
        Malformed{"print text \"unterminated\n", 1, "unterminated quote"},
        Malformed{"prefs.string k \"bad \\q\"\n", 1, "unknown escape"},
        Malformed{"repeat 2\nframes 1\n", 1, "without 'end'"}, Malformed{"end\n", 1, "without 'repeat'"},
        Malformed{"signin maybe\n", 1, "on or off"}, Malformed{"ads.finish later\n", 1, "earned or skipped"},
        Malformed{"dt 0\n", 1, "above 0"}, Malformed{"prefs.int coins 99999999999\n", 1, "32-bit"},
        Malformed{"screen 720\n", 1, "takes 2"}, Malformed{"update soon\n", 1, "available or none"},
        Malformed{"update.progress 1.5\n", 1, "from 0 to 1"}, Malformed{"update.downloaded now\n", 1, "takes 0"},
        Malformed{"signin off \"Zoë\"\n", 1, "only 'signin on'"}, Malformed{"cloud.fail maybe\n", 1, "on or off"},
        Malformed{"leaderboard.entry A 12x 3\n", 1, "whole number"}, Malformed{"leaderboard.entry A 12 0\n", 1, "rank"},
        Malformed{"ads.delay -1\n", 1, "negative"}, Malformed{"expect scene matches \"([\"\n", 1, "regular expression"},
        Malformed{"expect cloud.data\n", 1, "operator"}, Malformed{"until time > 1 0\n", 1, "seconds must be"},
        Malformed{"until time > 1 soon\n", 1, "seconds must be"}, Malformed{"until time >\n", 1, "needs a value"},
        Malformed{"realtime maybe\n", 1, "on or off"}, Malformed{"realtime\n", 1, "takes 1"}));

TEST(ScenarioScript, CommentLinesAreSkippedWholeAndTheMenuFormsParse) {
  ParseError error;
  // The first line holds an unpaired quote, which would be an unterminated quote if comments were
  // tokenized. A # starts a comment only at the beginning of a line: further on it is ordinary
  // text, as in the pattern and the #MainMenuScript probe.
  auto script = parseScript(
      "  # a comment may say \"hello\", and even hold \" alone\n"
      "signin on \"Zoë\"\n"
      "leaderboard.entry \"Zoë\" 120 5\n"
      "expect cloud.data matches \"2024-.*#Zoë#.*\"\n"
      "expect text #MainMenuScript.HighScore !contains \"0 m\"\n"
      "expect achievement.steps achievement_shopaholic == 300\n",
      error);
  ASSERT_TRUE(script) << error.line << ": " << error.reason;
  // Six lines give five commands, since the comment leaves none, and so commands[0] is the
  // sign-in.
  ASSERT_EQ(script->commands.size(), 5u);
  EXPECT_EQ(script->commands[0].args, (std::vector<std::string>{"on", "Zoë"}));
  EXPECT_EQ(script->commands[2].op, "matches");
  EXPECT_EQ(script->commands[3].probe.args, (std::vector<std::string>{"#MainMenuScript.HighScore"}));
}

TEST(ProbeValues, CompareByKind) {
  bool holds = false;
  std::string reason;
  // The return value says whether the two sides can be compared at all, and `holds` says how the
  // comparison came out. A check that is merely false therefore still returns true.
  ASSERT_TRUE(compare(ProbeValue(true), "==", {"1"}, std::nullopt, holds, reason));
  EXPECT_TRUE(holds) << "1 equals true";
  // The difference is 0.1, inside a tolerance of 0.2 but far outside the default used in the next
  // call.
  ASSERT_TRUE(compare(ProbeValue(2.5), "~", {"2.6"}, 0.2, holds, reason));
  EXPECT_TRUE(holds);
  ASSERT_TRUE(compare(ProbeValue(2.5), "~", {"2.6"}, std::nullopt, holds, reason));
  EXPECT_FALSE(holds) << "the default tolerance is 0.001";
  ASSERT_TRUE(compare(ProbeValue(std::string("Run 12 m")), "contains", {"12"}, std::nullopt, holds, reason));
  EXPECT_TRUE(holds);
  // Text has no order and three numbers cannot equal two, so both calls are refused. `holds` is
  // not looked at after them.
  EXPECT_FALSE(compare(ProbeValue(std::string("abc")), ">", {"1"}, std::nullopt, holds, reason));
  EXPECT_FALSE(compare(ProbeValue(std::vector<double>{1, 2, 3}), "==", {"1", "2"}, std::nullopt, holds, reason));
  // The tolerance applies to each component: the first two match exactly and the third is off by
  // 0.05.
  ASSERT_TRUE(compare(ProbeValue(std::vector<double>{1, 2, 3}), "~", {"1", "2", "3.05"}, 0.1, holds, reason));
  EXPECT_TRUE(holds);
  ASSERT_TRUE(compare(ProbeValue(std::string("Run 12 m")), "!contains", {"12"}, std::nullopt, holds, reason));
  EXPECT_FALSE(holds);
  ASSERT_TRUE(compare(ProbeValue(std::string("Bear4821")), "matches", {"Bear[0-9]{1,4}"}, std::nullopt, holds, reason));
  EXPECT_TRUE(holds);
  ASSERT_TRUE(compare(ProbeValue(std::string("xBear4821")), "matches", {"Bear[0-9]+"}, std::nullopt, holds, reason));
  EXPECT_FALSE(holds) << "the whole text must match";
  // The newline is escaped as well as the quote, which keeps a printed value on one line.
  EXPECT_EQ(toJson(ProbeValue(std::string("a\"b\n"))), "\"a\\\"b\\n\"");
  EXPECT_EQ(toJson(ProbeValue(std::vector<double>{1, 0.5, -2})), "[1,0.5,-2]");
}

}  // namespace
}  // namespace tb::scenario
