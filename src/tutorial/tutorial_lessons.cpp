/*
 * Holds the tutorial's script as one ordered list that mixes spoken texts with marker names, and
 * tells the two apart by exact match. `TutorialScript::awake` queues every entry in this order,
 * and `say` asks `isMarker` whether to run an entry as a lesson step or type it out.
 */
#include "tutorial/tutorial_lessons.h"

#include <algorithm>
#include <array>

namespace tb::tutorial {

namespace {
// A marker used in the script must be listed here, or its name is typed to the player as text.
// What it does is a branch in `TutorialScript::marker`; "waitLoad" has none, as its delay is in
// `say`.
constexpr std::array<std::string_view, 10> kMarkers = {"waitLoad",  "waitLeft", "waitRight", "waitWalk", "waitRun",
                                                       "showTutor", "waitFall", "endTutor",  "win",      "waitEnd"};
}  // namespace

bool isMarker(std::string_view message) {
  return std::find(kMarkers.begin(), kMarkers.end(), message) != kMarkers.end();
}

const std::vector<std::string>& lessons() {
  // Order matters: "waitRight" unblocks the screen for the walking and running lessons, "waitWalk"
  // reveals the speed bar that the next texts explain, and "win" raises the bear that "waitFall"
  // left lying. "waitLoad" stands first but joins the queue two seconds late, so "Hello..." gets
  // the floor before it.
  static const std::vector<std::string> script = {
      "waitLoad",
      "Hello...",
      "This is tottle bear",
      "Well... he looks a bit chunky right?",
      "He wants to be slim and healthy",
      "Help him run to reach his target",
      "Touch the left side of your phone screen to move left bear foot",
      "waitLeft",
      "Good!",
      "To move right foot, touch the right side of your phone screen ",
      "waitRight",
      "Nice!",
      "Now try walking slowly ",
      "Repeat left.. right.. left.. right..",
      "waitWalk",
      "Yeay..\nYou are walking now ",
      "here's comes a speed bar",
      "It indicates your move speed",
      "Keep Walking...",
      "As you touch the screen faster, the bar will be fuller",
      "If you touch it fast enough, the bear will run ",
      "Lets try make him run ",
      "waitRun",
      "Awesome..\nYou are very fast  ",
      "Remember!\nThis bear is tottle and clumsy",
      "You have to make him step corectly\nOne step at a time",
      "showTutor",
      "1x left  1x right  1x left  1x right",
      "If you step it wrong then he will fall ",
      "Try to touch wrong and make him fall ",
      "Repeat touch left 2x or more ",
      "waitFall",
      "ouch...",
      "Avoid stepping the same foot twice ",
      "The game will be over",
      "endTutor",
      "win",
      "Congratulations you learn the basic of this game",
      "You have one simple goal \nMake the bear run as far as possible",
      "Keep the rhythm and don't fall",
      "Challenge your friends to beat the your record",
      "Or..\nYou can invite them to battle run online ",
      "Challenge your persistence. Be the farthest and the fastest ",
      "Keep the bear and you healthy",
      "have fun..\nSee you again...",
      "You can keep practicing here\n or tap SKIP TUTORIAL above to continue",
      "waitEnd",
  };
  return script;
}

}  // namespace tb::tutorial
