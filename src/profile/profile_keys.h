#pragma once
// Every preferences key the game uses, spelled once. Global keys are used as they stand;
// per-user suffixes follow the current user name directly (see Profile::userKey).
#include <string_view>

namespace tb::keys {

inline constexpr std::string_view username = "username";
// The guest name kept while the player signs in, to carry the guest's profile over once.
inline constexpr std::string_view tempUsername = "temp_username";
// 1 = the player asked for sign-in: the next start signs in at once.
inline constexpr std::string_view playGameLogged = "PlayGameLogged";
// 1 while a sign-in is under way (the main menu shows its wait panel).
inline constexpr std::string_view waitLogin = "WaitLogin";
// 1 = the next cloud record read replaces the local record without comparing.
inline constexpr std::string_view isFirstTime = "IsFirstTime";
// The local copy of the save record; also the cloud saved game's name.
inline constexpr std::string_view tottleSave = "tottleSave";
// Present once the first-start grant was given.
inline constexpr std::string_view firstTimeBonus = "_1stTimeBonus";
// Mode of the next run scene: 0 single run, 1 online battle, 2 battle against bots.
inline constexpr std::string_view exeBattle = "_exeBattle";
inline constexpr std::string_view tutor = "tutor";
// One-time hint flags (the in-run hint panel sets them when it closes).
inline constexpr std::string_view firstRun = "1stRun";
inline constexpr std::string_view firstJump = "1stJump";
inline constexpr std::string_view firstHitCross = "1stHitCross";
inline constexpr std::string_view firstChase = "1stChase";
// 1 while the free tape of the first run is on loan.
inline constexpr std::string_view firstTape = "1stTape";
// 1 once the whale achievement report has been answered.
inline constexpr std::string_view meetWhale = "MeetWhale";
// Rewards, global despite the underscore: the bonus chest's countdown (float seconds) and open
// flag, the more-coins lock (float seconds) and its running flag.
inline constexpr std::string_view bonusTime = "_BonusTime";
inline constexpr std::string_view bonusClaim = "_BonusClaim";
inline constexpr std::string_view moreCoin = "_MoreCoin";
inline constexpr std::string_view adsLoaded = "_adsLoaded";
// The run controller the run scene carries: 2 the one that reads the touches itself, anything
// else (or absent) the one of the tap areas. The settings panel writes it; the setting
// run.controller, when given, writes it at launch.
inline constexpr std::string_view runController = "runController";
// 1: no ghost of the best run in single runs (absent or 0: the ghost races).
inline constexpr std::string_view ghostsOff = "ghostsOff";

}  // namespace tb::keys

namespace tb::suffix {

inline constexpr std::string_view coinAmount = "_coinAmount";
inline constexpr std::string_view newScore = "_newScore";
inline constexpr std::string_view multiScore = "_MultiScore";
// The day of the last battle room entered ("yyyy/MM/dd"): the online best is the day's.
inline constexpr std::string_view netDate = "_netDate";
inline constexpr std::string_view dieX = "_DieX";
inline constexpr std::string_view dieY = "_DieY";
inline constexpr std::string_view dieZ = "_DieZ";
inline constexpr std::string_view dieCount = "_DieCount";
inline constexpr std::string_view showTutLead = "_showTutLead";
inline constexpr std::string_view bearMaterial = "_BearMaterial";
inline constexpr std::string_view tape = "_Tape";
inline constexpr std::string_view vitamin = "_Vitamin";
inline constexpr std::string_view potion = "_Potion";
inline constexpr std::string_view soundCoinSetting = "_SoundCoinSetting";
inline constexpr std::string_view soundStepSetting = "_SoundStepSetting";
inline constexpr std::string_view vibrationSetting = "_VibrationSetting";
// Best time in seconds to reach a milestone ("_Records" + metres: 100 ... 42000); 0 = none.
inline constexpr std::string_view recordsPrefix = "_Records";
// Non-zero once a milestone's scenery sign was shown: "Records" + metres, no underscore.
inline constexpr std::string_view sceneryShownPrefix = "Records";
inline constexpr std::string_view longestDuration = "_longestDuration";
// The daily bonus: next day index 0 to 6, and the local dates ("YYYY-MM-DD HH:MM:SS") of the
// last claim and of the last reserve claim.
inline constexpr std::string_view dailyBonus = "_DailyBonus";
inline constexpr std::string_view lastDailyBonus = "_LastDailyBonus";
inline constexpr std::string_view claimedBonus = "_claimedBonus";
inline constexpr std::string_view globalRank = "_GlobalRank";
inline constexpr std::string_view musicSetting = "_MusicSetting";
// Names of the worn items; "" = none.
inline constexpr std::string_view hatUse = "_hatUse";
inline constexpr std::string_view clothUse = "_clothUse";
inline constexpr std::string_view bagUse = "_bagUse";
inline constexpr std::string_view shoesUse = "_shoesUse";
// The shop: the item whose detail panel was opened last, and the two-slot try-on cart (hat in
// slot 1, bag in slot 2): name and the price text shown when it was tried on.
inline constexpr std::string_view inCart = "_inCart";
inline constexpr std::string_view inCart1 = "_inCart1";
inline constexpr std::string_view inCart1Price = "_inCart1_price";
inline constexpr std::string_view inCart2 = "_inCart2";
inline constexpr std::string_view inCart2Price = "_inCart2_price";
// Two further counts the save record carries.
inline constexpr std::string_view plester = "_Plester";
inline constexpr std::string_view jamu = "_Jamu";
// Read as the record's bonus-timer field; nothing writes the per-user key.
inline constexpr std::string_view userBonusTime = "_BonusTime";
// 1 once the customisation tour paid its welcome gift: a player who replays the tutorial takes
// the tour again, but the gift is for a new player and is paid once.
inline constexpr std::string_view tourGift = "_tourGift";
// Local date and time of the last record build or local/cloud choice.
inline constexpr std::string_view datesave = "_datesave";
// Ownership of a skin: "_skin_" + skin name; of an item: "_" + item name.
inline constexpr std::string_view skinPrefix = "_skin_";
inline constexpr std::string_view itemPrefix = "_";

}  // namespace tb::suffix
