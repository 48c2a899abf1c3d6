/*
 * Builds the paged help from a fixed table and opens it on request. Each table entry becomes a
 * page object laid over the whole card, and HowToPlay on the panel holds the list of pages and
 * decides which one shows. The previous and next buttons only ask HowToPlay to move, while closing
 * is done here by making the panel inactive. The panel is built once and returned hidden; openHelp
 * then brings it to the front, activates it and goes back to the first page.
 */
#include "scenes/common/help_pages.h"

#include "platform/core/game_object.h"
#include "scenes/common/ui_kit.h"
#include "tutorial/how_to_play.h"

namespace tb::scenes::ui {

namespace {

// Plain pointers are enough because the entries of kPages are string literals, which live as long
// as the program.
struct Page {
  const char* title;
  const char* icon;
  const char* text;
};

// What the game teaches, in the order a new player meets it.
const Page kPages[] = {
    {"STEP", "finger",
     "Tap the LEFT half of the screen to move the left foot and the RIGHT half to move the right foot.\n\nOn a "
     "keyboard, use the left and right arrow keys."},
    {"WALK AND RUN", "play",
     "Keep tapping left, right, left, right.\n\nA steady rhythm makes the bear walk. Tap faster to fill the speed "
     "bar and he breaks into a run."},
    {"SLIP AND STUMBLE", "heart",
     "Never tap the same side twice in a row: the bear slips and falls, and the run is over.\n\nIn the first 50 m he "
     "only stumbles, and a TAPE saves him from one slip."},
    {"JUMP", "circle",
     "Animals sometimes block the way.\n\nWhen jump buttons pop up, press every one of them before its ring fills "
     "and the bear jumps over."},
    {"SUPERSONIC BOOST", "star",
     "Run fast for a while and the boost gauge under the speed bar fills.\n\nThen the bear goes supersonic: much "
     "faster, and a slip does not make him fall."},
    {"TAPE, VITAMIN, POTION", "chest",
     "TAPE saves you from one slip.\nVITAMIN makes your steps stronger.\nPOTION protects you from a crossing "
     "animal.\n\nBuy them in the shop; each is used up when it helps."},
    {"COINS AND THE SHOP", "coin",
     "Pick up coins on the track, catch the penguin for a big bag of them and claim the bonus chest.\n\nSpend them "
     "in the shop on hats, cloths, bags, shoes, consumables and new bears."},
    {"BATTLES AND ITEMS", "trophy",
     "Race other bears online for a stake of coins: the winner takes the pot.\n\nPick up items on the way: a BOMB "
     "stuns, a TRAP holds a bear in place, TURBO speeds you up and a SHIELD protects you."},
};

// The positions below are written for this size: x = 330 is the middle of the 660 wide card, and y
// runs down from 0 at the top edge to -960 at the bottom.
constexpr Vec2 kCard{660.0f, 960.0f};
// The longest title ("TAPE, VITAMIN, POTION") on one line across the card.
constexpr int kTitleFont = 42;

}  // namespace

Ref<GameObject> helpPanel(GameObject& canvas) {
  GameObject& panel =
      ui::panel(canvas, {.name = "HowToPanel", .at = {0.0f, 0.0f}, .size = kCard, .anchor = {0.5f, 0.5f}});
  auto& help = panel.addComponent<HowToPlay>();
  // Taken from the table, so a new entry gets its page and every number follows: with eight
  // entries the third page reads "3 / 8".
  const int count = static_cast<int>(std::size(kPages));
  for (int i = 0; i < count; ++i) {
    const Page& p = kPages[i];
    GameObject& page =
        element(panel, {.name = "Page" + std::to_string(i + 1), .at = kCard * Vec2(0.5f, -0.5f), .size = kCard});
    label(page, {.name = "Title",
                 .text = p.title,
                 .at = {330.0f, -80.0f},
                 .size = {600.0f, 80.0f},
                 .fontSize = kTitleFont,
                 .colour = kButton});
    image(page, {.name = "Icon", .at = {330.0f, -220.0f}, .size = {150.0f, 150.0f}, .sprite = p.icon});
    label(page, {.name = "Text", .text = p.text, .at = {330.0f, -530.0f}, .size = {590.0f, 440.0f}, .fontSize = 36});
    label(page, {.name = "Number",
                 .text = std::to_string(i + 1) + " / " + std::to_string(count),
                 .at = {330.0f, -780.0f},
                 .size = {200.0f, 44.0f},
                 .fontSize = 28});
    // Pages are added in table order, so index 0, which openHelp asks for, is "Page1".
    help.TutImage.push_back(page.ref());
  }
  // The button callbacks keep these references instead of raw pointers, and check them on each
  // press, because the callbacks can be called long after this function has returned.
  const Ref<HowToPlay> pages(&help);
  const Ref<GameObject> self = panel.ref();
  button(panel, {.name = "PrevButton",
                 .caption = "",
                 .at = {90.0f, -880.0f},
                 .size = {110.0f, 110.0f},
                 .onClick =
                     [pages] {
                       if (HowToPlay* h = pages.get()) h->showPrev();
                     },
                 .sprite = "arrowLeft"});
  // Past the last page the help has said everything: it closes.
  button(panel, {.name = "NextButton",
                 .caption = "",
                 .at = {570.0f, -880.0f},
                 .size = {110.0f, 110.0f},
                 .onClick =
                     [pages, self] {
                       HowToPlay* h = pages.get();
                       if (!h) return;
                       h->showNext();
                       // Stepping on from the last page leaves shownPage() negative, which is the
                       // signal to hide the whole panel and not leave an empty card.
                       if (h->shownPage() < 0 && self) self->setActive(false);
                     },
                 .sprite = "arrowRight"});
  button(
      panel,
      {.name = "CloseButton", .caption = "CLOSE", .at = {330.0f, -880.0f}, .size = {260.0f, 90.0f}, .onClick = [self] {
         if (self) self->setActive(false);
       }});
  return hidden(panel);
}

// Does nothing if the panel no longer exists. A panel without a parent has no siblings to be moved
// in front of, so it is simply shown.
void openHelp(const Ref<GameObject>& panel) {
  GameObject* p = panel.get();
  if (!p) return;
  // Asked for by the player, it goes over whatever else the screen shows.
  if (GameObject* parent = p->parent()) p->setSiblingIndex(parent->children().size() - 1);
  p->setActive(true);
  // Starts over at the first page even if the help was closed halfway through.
  if (HowToPlay* help = p->getComponent<HowToPlay>()) help->showTut(0);
}

}  // namespace tb::scenes::ui
