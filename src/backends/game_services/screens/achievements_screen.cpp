// The achievements screen: the twelve of the game, each unlocked, counting steps, or locked.
#include <algorithm>

#include "backends/game_services/screens/game_services_screens.h"
#include "backends/game_services/screens/screen_texts.h"
#include "backends/game_services/screens/screen_widgets.h"
#include "platform/core/world.h"
#include "platform/services/game_service_ids.h"

namespace tb {

using namespace screens;

namespace {

constexpr float kListInset = 32.0f;
constexpr float kRowHeight = 96.0f;
constexpr float kProgressWidth = 200.0f;
constexpr float kGap = 16.0f;

// The game's achievements in their own order, then any others the service knows.
std::vector<AchievementState> inGameOrder(const std::vector<AchievementState>& loaded) {
  // The result begins with one entry for each id the game lists, whatever the service sent. An id
  // missing from the reply gets a state with nothing but its id filled in, so it still has a row.
  std::vector<AchievementState> out;
  for (const char* id : GameServiceIds::achievements()) {
    auto it = std::find_if(loaded.begin(), loaded.end(), [&](const AchievementState& a) { return a.id == id; });
    out.push_back(it != loaded.end() ? *it : AchievementState{id});
  }
  // The search covers entries added in this loop as well, so an extra id that was loaded twice
  // appears once.
  for (const auto& a : loaded)
    if (std::none_of(out.begin(), out.end(), [&](const AchievementState& o) { return o.id == a.id; })) out.push_back(a);
  return out;
}

// Needs totalSteps above zero, which the counting test in fillAchievements makes sure of before
// the call.
void progressBar(GameObject& row, const AchievementState& a) {
  GameObject& bar = element(row, "Bar");
  // The right inset is 200 + 24 + 16 = 240, which keeps the bar clear of the progress text column
  // and its gap.
  placeInset(bar, 24.0f, 66.0f, kProgressWidth + 24.0f + kGap, 16.0f);
  fillWith(bar, palette::kRow, "bar");
  GameObject& fill = element(bar, "Fill");
  Image& image = fillWith(fill, palette::kPrimary, "bar");
  image.raycastTarget = false;
  image.fillMethod = Image::FillMethod::Horizontal;
  // Both sides are converted first, as integer division would give 0 until the last step: 3 of 12
  // steps fill 0.25 of the bar.
  image.setFillAmount(static_cast<float>(a.currentSteps) / static_cast<float>(a.totalSteps));
}

}  // namespace

// Builds the panel with an empty list and the loading text over the same area, then asks for the
// data. The rows are added later by fillAchievements.
void GameServicesScreens::buildAchievements() {
  GameObject& panel = listPanel(Screen::Achievements, "Achievements");
  Text& summary = label(panel, "Summary", "", 30, TextAnchor::MiddleCenter, palette::kMuted);
  placeFromTop(summary.gameObject(), 116.0f, 44.0f);
  ScrollList list = scrollList(panel, "List", 8.0f);
  placeInset(list.view, kListInset, 176.0f, kListInset, 170.0f);
  Text& status = label(panel, "Status", "Loading...", 32, TextAnchor::MiddleCenter, palette::kMuted);
  placeInset(status.gameObject(), kListInset, 176.0f, kListInset, 170.0f);
  // Stored before the request is made, because the reply handler finds the list, status and
  // summary through these references.
  rows_ = list.rows.ref();
  status_ = Ref<Text>(&status);
  summary_ = Ref<Text>(&summary);

  services_.loadAchievements(whileOpen([this](ServiceStatus result, const std::vector<AchievementState>& loaded) {
    if (!succeeded(result)) return setStatus(loadFailure(result), true);
    fillAchievements(loaded);
  }));
}

void GameServicesScreens::fillAchievements(const std::vector<AchievementState>& loaded) {
  // The list may be gone by the time the reply is handled; then there is nothing to fill.
  GameObject* rows = rows_.get();
  if (!rows) return;
  const auto all = inGameOrder(loaded);
  int unlocked = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const AchievementState& a = all[i];
    unlocked += a.unlocked ? 1 : 0;
    GameObject& row = listRow(*rows, "Row" + std::to_string(i + 1), kRowHeight, palette::kRow);
    // Only a locked achievement that counts steps gets a bar. An unlocked one, or one with no step
    // total, keeps the full row height for its title.
    const bool counting = a.incremental && !a.unlocked && a.totalSteps > 0;
    Text& title = label(row, "Name", achievementTitle(a.id), 32, TextAnchor::MiddleLeft,
                        a.unlocked ? palette::kText : palette::kMuted);
    title.bestFit = true;  // long titles take two lines, then a smaller size
    title.minSize = 22;
    title.maxSize = 32;
    // Above the progress bar when there is one, else centred in the row.
    placeInset(title.gameObject(), 24.0f, counting ? 8.0f : 0.0f, kProgressWidth + 24.0f + kGap,
               counting ? 36.0f : 0.0f);
    Text& progress = label(row, "Progress", achievementProgress(a), 30, TextAnchor::MiddleRight,
                           a.unlocked ? palette::kGold : palette::kMuted);
    // The text must stay on one line within its 200-wide column.
    progress.wrap = false;
    placeColumnRight(progress.gameObject(), 24.0f, kProgressWidth);
    if (counting) progressBar(row, a);
  }
  // Takes away the loading text, which covers the same area as the rows.
  setStatus("", false);
  // The total counts every row, including ids the service did not return: with twelve rows and
  // three unlocked it reads "3 of 12 unlocked".
  if (Text* summary = summary_.get())
    summary->text = std::to_string(unlocked) + " of " + std::to_string(all.size()) + " unlocked";
}

}  // namespace tb
