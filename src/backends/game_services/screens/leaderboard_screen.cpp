// The leaderboard screen: the top runners (rank, name, metres) and the player's own rank.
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
// The header band ends at 170 + 44 = 214, so the list starts 8 units below it.
constexpr float kListTop = 222.0f;
// The own-rank line reaches 160 + 70 = 230 above the panel's bottom, which leaves 20 units free
// under the list.
constexpr float kListBottom = 250.0f;
constexpr float kRowHeight = 60.0f;
constexpr float kRankWidth = 96.0f;
constexpr float kMetresWidth = 190.0f;
constexpr float kCellPadding = 16.0f;

Text& cell(GameObject& row, const std::string& name, const std::string& text, int fontSize, TextAnchor alignment,
           const Colour& colour) {
  Text& t = label(row, name, text, fontSize, alignment, colour);
  t.wrap = false;
  t.bestFit = true;  // a long name shrinks rather than run into the metres
  t.minSize = 18;
  t.maxSize = fontSize;
  return t;
}

// Serves the header and the rows alike, which keeps their columns aligned. The name runs from 96 +
// 16 = 112 units off the left edge to 190 + 16 = 206 off the right, exactly where the distance
// column begins, so a changed width moves both.
void rankCells(GameObject& row, const std::string& rank, const std::string& name, const std::string& distance,
               int fontSize, const Colour& colour) {
  placeColumnLeft(cell(row, "Rank", rank, fontSize, TextAnchor::MiddleLeft, colour).gameObject(), kCellPadding,
                  kRankWidth - kCellPadding);
  placeInset(cell(row, "Name", name, fontSize, TextAnchor::MiddleLeft, colour).gameObject(), kRankWidth + kCellPadding,
             0.0f, kMetresWidth + kCellPadding, 0.0f);
  placeColumnRight(cell(row, "Metres", distance, fontSize, TextAnchor::MiddleRight, colour).gameObject(), kCellPadding,
                   kMetresWidth);
}

}  // namespace

// Builds the empty screen first and fills it as answers arrive: loadScores() gives the page,
// loadUsers() the names, and fillLeaderboard() draws both.
void GameServicesScreens::buildLeaderboard() {
  // Has to come before any whileOpen() below: opening raises opened_, and a callback wrapped
  // earlier would hold the old number and be dropped.
  GameObject& panel = listPanel(Screen::Leaderboard, "Leaderboard");
  placeFromTop(label(panel, "Subtitle", "Farthest runners", 30, TextAnchor::MiddleCenter, palette::kMuted).gameObject(),
               116.0f, 44.0f);
  GameObject& header = element(panel, "Header");
  placeFromTop(header, 170.0f, 44.0f, kListInset, kListInset);
  rankCells(header, "Rank", "Player", "Distance", 24, palette::kMuted);

  ScrollList list = scrollList(panel, "List", 6.0f);
  placeInset(list.view, kListInset, kListTop, kListInset, kListBottom);
  // Shares the list's area, since it has text only while there are no rows: loading, a failure or
  // an empty board.
  Text& status = label(panel, "Status", "Loading...", 32, TextAnchor::MiddleCenter, palette::kMuted);
  placeInset(status.gameObject(), kListInset, kListTop, kListInset, kListBottom);
  Text& own = label(panel, "OwnRank", "", 34, TextAnchor::MiddleCenter, palette::kGold);
  placeFromBottom(own.gameObject(), 160.0f, 620.0f, 70.0f);
  // Stored after listPanel(), which resets these refs, and before the request, so that even an
  // answer given during the call would find its widgets.
  rows_ = list.rows.ref();
  status_ = Ref<Text>(&status);
  summary_ = Ref<Text>(&own);

  services_.loadScores(GameServiceIds::leaderboard_farthest_runner, LeaderboardQuery{0, kLeaderboardRows},
                       whileOpen([this](ServiceStatus result, const LeaderboardPage& page) {
                         if (!succeeded(result)) return setStatus(loadFailure(result), true);
                         std::vector<std::string> ids;
                         for (const auto& score : page.scores) ids.push_back(score.playerId);
                         // The player's own score may lie outside the page, so its id is asked for
                         // too. If it is inside, the id appears twice: b, a, a sorts to a, a, b
                         // and unique leaves a, b.
                         if (page.playerScore) ids.push_back(page.playerScore->playerId);
                         std::sort(ids.begin(), ids.end());
                         ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
                         if (ids.empty()) return fillLeaderboard(page, {});
                         // Names are a second request; without them the rows still show, as unknown players.
                         services_.loadUsers(
                             ids, whileOpen([this, page](ServiceStatus, const std::vector<UserProfile>& users) {
                               // The page is captured by value because the reference handed to the
                               // outer callback need not last until the names arrive.
                               fillLeaderboard(page, users);
                             }));
                       }));
}

void GameServicesScreens::fillLeaderboard(const LeaderboardPage& page, const std::vector<UserProfile>& users) {
  GameObject* rows = rows_.get();
  if (!rows) return;
  const std::string me = services_.userId();
  auto nameOf = [&](const std::string& id) -> std::string {
    for (const auto& user : users)
      if (user.id == id && !user.userName.empty()) return user.userName;
    // The player's own row can still be named when the profiles failed to load or lack a name.
    if (id == me && !services_.userName().empty()) return services_.userName();
    return "Unknown player";
  };

  // A longer answer is cut, so 40 scores would give 25 rows.
  const std::size_t shown = std::min(page.scores.size(), static_cast<std::size_t>(kLeaderboardRows));
  for (std::size_t i = 0; i < shown; ++i) {
    const LeaderboardScore& score = page.scores[i];
    // Without the check for an empty id, a score with an empty player id would be highlighted as
    // the player's own.
    const bool mine = !me.empty() && score.playerId == me;
    GameObject& row =
        listRow(*rows, "Row" + std::to_string(i + 1), kRowHeight, mine ? palette::kOwnRow : palette::kRow);
    // A run the server replayed carries a check mark.
    rankCells(row, std::to_string(score.rank), nameOf(score.playerId),
              metres(score.value) + (score.verified ? " \u2713" : ""), 30, mine ? palette::kGold : palette::kText);
  }
  setStatus(shown == 0 ? "No runs on the board yet." : "", false);
  if (Text* own = summary_.get()) {
    own->text = page.playerScore ? "Your rank: " + std::to_string(page.playerScore->rank) + "  \u2022  " +
                                       metres(page.playerScore->value) + (page.playerScore->verified ? " \u2713" : "")
                                 : "Your rank: no run posted yet";
    // The mark is explained where it is shown.
    const bool anyVerified = std::any_of(page.scores.begin(), page.scores.begin() + static_cast<std::ptrdiff_t>(shown),
                                         [](const LeaderboardScore& s) { return s.verified; }) ||
                             (page.playerScore && page.playerScore->verified);
    // Only the rows drawn above and the player's own line count, so a verified score past the cut
    // brings no legend.
    if (anyVerified) own->text += "   (\u2713 run replayed by the server)";
  }
}

}  // namespace tb
