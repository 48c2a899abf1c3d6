// Two and three games through the lobby and a race for stakes, on a real rooms server.
#include "battle/bots/bot_control.h"
#include "battle/room/race_rules.h"
#include "game/battle/room_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "run/widgets.h"

namespace tb::testing {
namespace {

// The tests act on one game through its RoomController, its bear or its buttons, then check that
// the other games come to agree. Coins change inside the acting game and are mostly checked at
// once. Whatever has to cross the rooms server, such as properties, phases and room lists, is
// waited for with until or untilWall, since checking it straight after the action would race the
// server's thread.
class RoomFlowTest : public RoomFixture {
 protected:
  static std::string rowText(GameObject& row, const char* child) {
    return widgets::textOf(Ref<GameObject>(row.find(child)));
  }
  // Destroyed rows can still be among the list's children, so they are left out; counting them
  // would make a refreshed list look longer than it is.
  static std::vector<GameObject*> roomRows(BattleGame& g) {
    std::vector<GameObject*> out;
    for (const auto& row : room(g).LobbyScrollView->children())
      if (!row->isDestroyed()) out.push_back(row.get());
    return out;
  }
};

TEST_F(RoomFlowTest, TwoPlayersStakeTheirCoinsRaceAndAgreeOnTheWinner) {
  BattleGame& ann = player("Ann", 1000);
  BattleGame& ben = player("Ben", 1000);
  inLobby({&ann, &ben});
  // The sliders count in hundreds: 1 becomes a bet of 100 and 10 a distance of 1000 m.
  create(ann, 1.0f, 10.0f);
  EXPECT_EQ(ann.rooms().currentRoom()->name, "Ann's rooms");
  EXPECT_EQ(room(ann).roomBet, 100);
  EXPECT_EQ(room(ann).finnishKM, 1000);

  // Ben's list shows the room, open, with its stake and distance.
  ASSERT_TRUE(untilWall([&] { return roomRows(ben).size() == 1; }));
  GameObject& row = *roomRows(ben)[0];
  EXPECT_EQ(rowText(row, "Text"), "Ann's rooms");
  EXPECT_EQ(rowText(row, "infoText"), "looking for Player");
  EXPECT_EQ(rowText(row, "usertext"), "1 / 5");
  EXPECT_EQ(rowText(row, "bettext"), "100");
  EXPECT_EQ(rowText(row, "distancetext"), "1000m");
  EXPECT_TRUE(row.find("Button")->activeSelf());

  joinListed(ben, "Ann's rooms");
  inRoomTogether({&ann, &ben});
  // Each game builds its own player rows, so both have to reach two before the race is readied.
  ASSERT_TRUE(until([&] { return room(ann).rowCount() == 2 && room(ben).rowCount() == 2; }));
  EXPECT_TRUE(ann.bear().isBattleMaster);
  EXPECT_FALSE(ben.bear().isBattleMaster);
  EXPECT_EQ(ben.bear().BattleBet, 100);
  EXPECT_FLOAT_EQ(ben.bear().finnishKM, 1000.0f);

  // Readying takes the stake at once, 1000 - 100 = 900, before the "Ready" property is waited for.
  room(ann).BattleReady();
  EXPECT_EQ(coins(ann), 900);
  ASSERT_TRUE(until([&] { return ownKey(ann, "Ready") == "1"; }));
  EXPECT_TRUE(ann.bear().isBattleWaiting());
  EXPECT_TRUE(ann.rooms().currentRoom()->isOpen) << "the room waits for Ben";
  room(ben).BattleReady();
  room(ben).BattleReady();  // a second press takes nothing more
  EXPECT_EQ(coins(ben), 900);

  // Nobody starts the race by hand: it begins in both games once both players are ready.
  ASSERT_TRUE(allInPhase({&ann, &ben}, RunPhase::BattleRacing));
  // The pot is the two stakes, 2 x 100, and each game arrives at the same sum.
  EXPECT_EQ(room(ann).battlePrize, 200);
  EXPECT_EQ(room(ben).battlePrize, 200);
  ASSERT_TRUE(until([&] { return !ann.rooms().currentRoom()->isOpen; })) << "a running race takes nobody in";

  // Ben publishes a score short of the distance first, so the winner is picked between two runners
  // who have both left the line.
  runTo(ben, 400.0f);
  ASSERT_TRUE(until([&] { return ownKey(ben, "BattleScore") == "400"; }));
  // The extra half metre keeps Ann's score from ending just under 1000 through rounding.
  runTo(ann, 1000.5f);
  ASSERT_TRUE(allInPhase({&ann, &ben}, RunPhase::BattleOver));
  // Each game is asked separately, because the winner's name has to match on both sides and in
  // both the bear and the room controller.
  EXPECT_EQ(ann.bear().BattleWinnerName, "Ann");
  EXPECT_EQ(ben.bear().BattleWinnerName, "Ann");
  EXPECT_EQ(room(ben).winnerName, "Ann");
  // The stakes are in the pot; the race pays its winner once the results show.
  EXPECT_EQ(coins(ann), 900);
  EXPECT_EQ(coins(ben), 900);
}

// Follows one stake through readying, taking it back, and a change of settings by the master. A
// stake is returned at the amount that was taken, and only while one is held.
TEST_F(RoomFlowTest, TakingTheBetBackAndAChangedStakeReturnExactlyWhatWasStaked) {
  BattleGame& ann = player("Ann", 1000);
  BattleGame& ben = player("Ben", 1000);
  roomOf({&ann, &ben});

  room(ben).BattleReady();
  EXPECT_EQ(coins(ben), 900);
  ASSERT_TRUE(until([&] { return ownKey(ben, "Ready") == "1"; }));
  room(ben).Unready();
  EXPECT_EQ(coins(ben), 1000);
  EXPECT_TRUE(ben.bear().isBattleMode());
  ASSERT_TRUE(until([&] { return room(ben).lastBanner() == "Bet returned 100"; }));
  room(ben).Unready();  // nothing held, nothing returned
  EXPECT_EQ(coins(ben), 1000);

  room(ben).BattleReady();
  ASSERT_TRUE(until([&] { return ownKey(ben, "Ready") == "1"; }));
  // The new settings are handed over as text, in coins and metres rather than the hundreds of the
  // create panel. The distance stays at 1000, so only the bet changes.
  ann.bear().BattleChangeBet = "200";
  ann.bear().BattleChangeDistance = "1000";
  room(ann).ChangeRoomSetting();
  ASSERT_TRUE(until([&] { return room(ben).roomBet == 200; }));
  // The refund is the old stake: 900 + 100 = 1000. Paying back the new bet of 200 would give 1100.
  EXPECT_EQ(coins(ben), 1000) << "the stake of 100 came back";
  EXPECT_TRUE(ben.bear().isBattleMode());
  EXPECT_TRUE(room(ben).roomSettingChanged->activeSelf());
  EXPECT_EQ(widgets::textOf(Ref<GameObject>(room(ben).roomSettingChanged->find("Text"))), "Distance 1000m\nBet 200");
  // Ben's readiness is withdrawn with his stake; otherwise he could be counted as ready for a race
  // he has not paid for.
  ASSERT_TRUE(until([&] { return ownKey(ben, "Ready") == "0"; }));
  room(ben).OkChange();
  EXPECT_FALSE(room(ben).roomSettingChanged->activeSelf());
  room(ben).BattleReady();
  // The second readying takes the new bet, 1000 - 200 = 800.
  EXPECT_EQ(coins(ben), 800);
  EXPECT_EQ(coins(ann), 1000) << "the master's own coins are not touched";
}

// Ben holds 50 after staking 100. The refund brings him to 150, still short of the new bet of 200,
// so he is sent to the "Custom" scene instead of being offered the new settings.
TEST_F(RoomFlowTest, AStakeRaisedBeyondThePlayersCoinsSendsItBackWithItsBetReturned) {
  BattleGame& ann = player("Ann", 1000);
  BattleGame& ben = player("Ben", 150);
  roomOf({&ann, &ben});
  room(ben).BattleReady();
  EXPECT_EQ(coins(ben), 50);
  ASSERT_TRUE(until([&] { return ownKey(ben, "Ready") == "1"; }));
  ann.bear().BattleChangeBet = "200";
  ann.bear().BattleChangeDistance = "1500";
  room(ann).ChangeRoomSetting();
  ASSERT_TRUE(until([&] { return ben.world().activeScene().name == "Custom"; }));
  EXPECT_EQ(coins(ben), 150);
}

TEST_F(RoomFlowTest, ReadyingWithoutTheCoinsTakesNothingAndLeavesTheRoom) {
  BattleGame& ann = player("Ann", 1000);
  BattleGame& ben = player("Ben", 1000);
  roomOf({&ann, &ben});
  // The coins are lowered after the join, because joining checks them against the stake as well.
  // 99 is one short of the bet of 100.
  setCoins(ben, 99);
  room(ben).BattleReady();
  EXPECT_EQ(coins(ben), 99);
  ASSERT_TRUE(until([&] { return ben.world().activeScene().name == "Custom"; }));
  EXPECT_EQ(coins(ben), 99);
}

// The limit is tested on both sides: 299 coins are refused for a stake of 300, and exactly 300 are
// enough.
TEST_F(RoomFlowTest, TheNoCoinDialogStopsAJoinOneCoinShortOfTheStake) {
  BattleGame& ann = player("Ann", 1000);
  BattleGame& ben = player("Ben", 299);
  inLobby({&ann, &ben});
  create(ann, 3.0f, 10.0f);
  joinListed(ben, "Ann's rooms");
  // There is no event to wait for when a join must not happen, so half a second of frames gives a
  // wrong one time to show.
  frames(30);
  EXPECT_FALSE(ben.rooms().inRoom());
  GameObject* dialog = ben.world().find("Canvas/NoCoinDialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(widgets::textOf(Ref<GameObject>(dialog->find("Panel/UiTitle"))), "Not Enough Coin");
  EXPECT_EQ(widgets::textOf(Ref<GameObject>(dialog->find("Panel/UiDescription"))), "Collect More Coin by Running");
  EXPECT_EQ(widgets::textOf(Ref<GameObject>(dialog->find("Panel/buyIcon"))), "CLOSE");
  EXPECT_FALSE(dialog->find("Panel/CoinIcon")->activeSelf());
  dialog->find("Panel/ButtonClose")->getComponent<Button>()->invoke();
  // The closed dialog is looked for again only after a frame has run.
  frames(1);
  EXPECT_EQ(ben.world().find("Canvas/NoCoinDialog"), nullptr);

  setCoins(ben, 300);
  joinListed(ben, "Ann's rooms");
  inRoomTogether({&ann, &ben});
}

TEST_F(RoomFlowTest, APrivateRoomIsJoinedByItsCodeAndAFailedJoinLandsInTheHiddenFallbackRoom) {
  BattleGame& ann = player("Ann", 1000);
  BattleGame& ben = player("Ben", 1000);
  BattleGame& cy = player("Cy", 1000);
  inLobby({&ann, &ben, &cy});
  // The last argument makes the room private, so its name is a six-digit code and Ben's list
  // cannot lead him to it.
  create(ann, 1.0f, 10.0f, 0.0f, true);
  const std::string code = ann.rooms().currentRoom()->name;
  ASSERT_EQ(code.size(), 6u);
  EXPECT_FALSE(ann.rooms().currentRoom()->isVisible);

  auto typeCode = [&](BattleGame& g, const std::string& text) {
    room(g).CodeRoom->getComponent<InputField>()->text = text;
    room(g).JoinRoomPrivate();
  };
  // A code of the wrong length is turned down before any join begins, which is why joiningRoom is
  // checked at once and not waited for.
  for (const char* wrongLength : {"12345", "1234567", ""}) {
    typeCode(ben, wrongLength);
    EXPECT_FALSE(room(ben).joiningRoom) << wrongLength;
  }
  typeCode(ben, code);
  inRoomTogether({&ann, &ben});

  // The code has the right length but is never Ann's, so it passes the length check and the join
  // itself fails.
  typeCode(cy, code == "000000" ? "000001" : "000000");
  ASSERT_TRUE(until([&] { return cy.rooms().inRoom(); }));
  // The failed join still leaves Cy in a room, one whose name listedInLobby keeps out of the
  // lists.
  EXPECT_EQ(cy.rooms().currentRoom()->name, "tottleglobal_1");
  EXPECT_EQ(room(cy).noRoom, 1);
  EXPECT_EQ(room(cy).statusText(), "Status: the room is not existing or full or closed.");
  // The condition is never true, so this simply runs frames for two seconds of real time; its
  // false result is expected and ignored.
  untilWall([] { return false; }, 2.0);  // a lobby update or two
  for (BattleGame* g : {&ann, &ben, &cy})
    for (const auto& r : room(*g).LobbyScrollView->children())
      EXPECT_TRUE(r->isDestroyed() || widgets::textOf(Ref<GameObject>(r->find("Text"))) != code)
          << "a private code is never listed";
}

// Ann stakes 100 and then receives the whole pot of 200: 1000 - 100 + 200 = 1100.
TEST_F(RoomFlowTest, EveryoneElseLeavingDuringTheRacePaysThePotOnce) {
  BattleGame& ann = player("Ann", 1000);
  BattleGame& ben = player("Ben", 1000);
  roomOf({&ann, &ben});
  room(ann).BattleReady();
  room(ben).BattleReady();
  ASSERT_TRUE(allInPhase({&ann, &ben}, RunPhase::BattleRacing));
  ben.rooms().disconnect();
  ASSERT_TRUE(until([&] { return coins(ann) == 1100; }));
  ASSERT_TRUE(until([&] { return ann.bear().isBattleMode(); })) << "the race restarts for the one left";
  // The prize is back at zero once paid, so the restarted race begins without the old pot.
  EXPECT_EQ(room(ann).battlePrize, 0);
  EXPECT_TRUE(ann.bear().isBattleRestart || ann.bear().isBattleMode());
  ASSERT_TRUE(until([&] { return room(ann).lastBanner() == "Battle restarted"; }));
  // Another second of frames gives a second payment time to show up in the coins.
  seconds(1.0f);
  EXPECT_EQ(coins(ann), 1100) << "paid once";
  EXPECT_TRUE(ann.rooms().currentRoom()->isOpen);
}

TEST_F(RoomFlowTest, TheMasterLeavingReturnsTheReadyStakesAndTheNewMasterSeatsBotsAndItems) {
  BattleGame& ann = player("Ann", 1000);
  BattleGame& ben = player("Ben", 1000);
  BattleGame& cy = player("Cy", 1000);
  inLobby({&ann, &ben, &cy});
  create(ann, 1.0f, 10.0f, 1.0f);
  // The bot has to be seated before Ann leaves, so that the new master has an existing bot count
  // to restore.
  ASSERT_TRUE(
      until([&] { return BotSpawner::of(ann.world())->botCount() == 1 && !BotSpawner::of(ann.world())->spawning(); }));
  joinListed(ben, "Ann's rooms");
  joinListed(cy, "Ann's rooms");
  inRoomTogether({&ann, &ben, &cy});
  room(ben).BattleReady();
  room(cy).BattleReady();
  EXPECT_EQ(coins(ben), 900);
  EXPECT_EQ(coins(cy), 900);
  ASSERT_TRUE(until([&] { return ownKey(ben, "Ready") == "1" && ownKey(cy, "Ready") == "1"; }));

  ann.rooms().disconnect();
  ASSERT_TRUE(until([&] { return ben.rooms().isMasterClient() || cy.rooms().isMasterClient(); }));
  // Either remaining player may become master, so the checks on bots and items follow whichever
  // one did.
  BattleGame& master = ben.rooms().isMasterClient() ? ben : cy;
  ASSERT_TRUE(allInPhase({&ben, &cy}, RunPhase::BattleLobby));
  // Each ready player gets the stake back, 900 + 100, although neither pressed cancel.
  EXPECT_EQ(coins(ben), 1000);
  EXPECT_EQ(coins(cy), 1000);
  ASSERT_TRUE(until([&] { return ownKey(ben, "Ready") == "0" && ownKey(cy, "Ready") == "0"; }));
  // Bots and items are looked for in the new master's own world, which shows that the room did not
  // lose them with Ann.
  ASSERT_TRUE(until([&] { return BotSpawner::of(master.world())->botCount() == 1; }));
  ASSERT_TRUE(until([&] { return !master.world().findAllWithTag(battle::kItemTag).empty(); }));
  EXPECT_TRUE(master.bear().isBattleMaster);
}

TEST_F(RoomFlowTest, ABotPastTheFinishEndsTheRace) {
  BattleGame& ann = player("Ann", 1000);
  inLobby({&ann});
  // With a bet of 0 no stakes are involved, and one bot is Ann's only opponent.
  create(ann, 0.0f, 10.0f, 1.0f);
  BotSpawner& bots = *BotSpawner::of(ann.world());
  ASSERT_TRUE(until([&] { return bots.botCount() == 1 && !bots.spawning(); }));
  ASSERT_TRUE(until([&] { return room(ann).rowCount() == 2; })) << "the bot's row and Ann's";
  room(ann).BattleReady();
  ASSERT_TRUE(allInPhase({&ann}, RunPhase::BattleRacing));
  BotControl& bot = *bots.bots()[0];
  Vec3 p = bot.transform().position();
  // For 1000 m the bots' finish line lies at 1000 - 25 = 975, so 976 puts the bot one metre past
  // it.
  p.z = 976.0f;
  bot.transform().setPosition(p);
  ASSERT_TRUE(allInPhase({&ann}, RunPhase::BattleOver));
  EXPECT_EQ(room(ann).winnerName, bot.BotName);
  // The winning bot is also brought to a stop.
  EXPECT_EQ(bot.speedContainer, 0.0f);
}

}  // namespace
}  // namespace tb::testing

namespace tb::testing {
namespace {

// Ben enters while seating is still under way, so bots seated before and after his arrival must
// both reach his list. Two players and two bots make four rows.
TEST_F(RoomFlowTest, APlayerWhoJoinsWhileTheBotsAreSeatedListsThemAll) {
  BattleGame& ann = player("Ann", 1000);
  BattleGame& ben = player("Ben", 1000);
  inLobby({&ann, &ben});
  create(ann, 1.0f, 10.0f, 2.0f);
  joinListed(ben, "Ann's rooms");  // the master seats one bot a second
  inRoomTogether({&ann, &ben});
  ASSERT_TRUE(until([&] { return BotSpawner::of(ben.world())->botCount() == 2; }, 15.0f));
  ASSERT_TRUE(until([&] { return room(ben).rowCount() == 4; }));
  // The bear's player count includes the bots.
  EXPECT_EQ(ben.bear().BattlePlayerCount, 4);
}

// Goes through the same steps as the direct calls in the other tests, but by the buttons on the
// screen, so the wiring from each button to the controller is covered too.
TEST_F(RoomFlowTest, TheBattleScreensButtonsReadyCancelAndRematch) {
  BattleGame& ann = player("Ann", 1000);
  BattleGame& ben = player("Ben", 1000);
  roomOf({&ann, &ben});
  ASSERT_TRUE(until([&] { return ben.bear().isBattleAllInStartPoint; }));
  // A press on a button of the battle screens once the screen shows it.
  auto press = [this](const Ref<GameObject>& panel, const char* path) {
    // An unset panel is treated like a missing path, so the check below reports it instead of the
    // test crashing.
    GameObject* o = panel ? panel->find(path) : nullptr;
    ASSERT_NE(o, nullptr) << path;
    // A button on a hidden screen must not be pressed, so the press waits until the object and its
    // parents are active.
    ASSERT_TRUE(until([&] { return o->activeInHierarchy(); })) << path;
    EXPECT_TRUE(o->getComponentInChildren<Button>(true)->invoke()) << path;
  };
  press(ben.bear().BattleUIPanel, "Ready");
  EXPECT_EQ(coins(ben), 900);
  ASSERT_TRUE(until([&] { return ownKey(ben, "Ready") == "1"; }));
  press(ben.bear().BattleUIPanel, "Waiting/cancel");
  // Cancelling pays the stake back at once, 900 + 100.
  EXPECT_EQ(coins(ben), 1000);
  EXPECT_TRUE(ben.bear().isBattleMode());

  press(ann.bear().BattleUIPanel, "Ready");
  press(ben.bear().BattleUIPanel, "Ready");
  ASSERT_TRUE(allInPhase({&ann, &ben}, RunPhase::BattleRacing));
  runTo(ann, 1001.0f);
  ASSERT_TRUE(allInPhase({&ann, &ben}, RunPhase::BattleOver));
  // The rematch: back at the line, a new race to ready for.
  press(ben.bear().BattleUIDiePanel, "ReadyAgain");
  EXPECT_TRUE(ben.bear().isBattleMode());
  EXPECT_NEAR(ben.bear().transform().position().z, battle::kStartLine, 0.01f);
  // Both keys have to be cleared for the rematch: everyoneReady and everyoneAtStart read them, and
  // a score left from the first race could decide the second.
  ASSERT_TRUE(until([&] { return ownKey(ben, "Ready") == "0" && ownKey(ben, "BattleScore") == "0"; }));
  EXPECT_EQ(coins(ben), 900) << "the lost race's stake stays in its pot";
  press(ann.bear().BattleUIDiePanel, "ReadyAgain");
  ASSERT_TRUE(allInPhase({&ann, &ben}, RunPhase::BattleLobby));
  // Each game must have seen all players at the line again before the new race is readied.
  ASSERT_TRUE(until([&] { return ann.bear().isBattleAllInStartPoint && ben.bear().isBattleAllInStartPoint; }));
  room(ann).BattleReady();
  room(ben).BattleReady();
  // The second race takes a stake of its own, 900 - 100 = 800.
  EXPECT_EQ(coins(ben), 800);
  ASSERT_TRUE(allInPhase({&ann, &ben}, RunPhase::BattleRacing)) << "the second race starts as the first did";
}

}  // namespace
}  // namespace tb::testing

namespace tb::testing {
namespace {

TEST_F(RoomFlowTest, APlayerBeyondTheFirstFiveRowsSeesItsOwnRowBelowAndFallsLeaveTombstones) {
  BattleGame& ann = player("Ann", 1000);
  BattleGame& ben = player("Ben", 1000);
  inLobby({&ann, &ben});
  create(ann, 1.0f, 10.0f, 4.0f);
  ASSERT_TRUE(until([&] { return BotSpawner::of(ann.world())->botCount() == 4; }, 15.0f));
  joinListed(ben, "Ann's rooms");
  inRoomTogether({&ann, &ben});
  ASSERT_TRUE(until([&] { return room(ben).rowCount() == 6; }, 15.0f));
  // A couple of frames let the rows settle after the sixth one is added.
  frames(2);
  // Four bots, Ann, then Ben in the sixth row: hidden, repeated below the list.
  GameObject& own = *room(ben).notTopFive;
  EXPECT_TRUE(own.activeSelf());
  EXPECT_EQ(widgets::textOf(Ref<GameObject>(own.find("TextNum"))), "6");
  EXPECT_EQ(widgets::textOf(Ref<GameObject>(own.find("TextName"))), "you");
  // Rows carry the player's nickname as their object name, which is how they are found here.
  GameObject* content = room(ben).panelInMultiGame->find("PlayerList/Viewport/Content");
  EXPECT_FALSE(content->find("Ben")->activeSelf());
  EXPECT_TRUE(content->find("Ann")->activeSelf());
  EXPECT_FALSE(room(ann).notTopFive->activeSelf()) << "Ann's row is the fifth";

  room(ann).BattleReady();
  room(ben).BattleReady();
  ASSERT_TRUE(allInPhase({&ann, &ben}, RunPhase::BattleRacing));
  runTo(ben, 40.0f);
  ben.bear().anim->setBool("Die", true);  // Ben falls at 40 m
  // The stone is named after the actor number, which both games know for Ben, so Ann's game can be
  // searched for it.
  const std::string stone = battle::tombstoneName(ben.rooms().localPlayer()->actorNumber);
  ASSERT_TRUE(until([&] { return ann.world().findByName(stone, false) != nullptr; }));
  GameObject& grave = *ann.world().findByName(stone, false);
  EXPECT_NEAR(grave.transform().position().x, -1.1f, 1e-4f);
  // The stone stands where Ben fell, with half a metre allowed because his position reaches Ann
  // over the network.
  EXPECT_NEAR(grave.transform().position().z, ben.bear().transform().position().z, 0.5f);
  EXPECT_EQ(widgets::textOf(Ref<GameObject>(grave.find("Tombstone/woodenSign/UserText"))), "Ben");
  // A distant stone is kept far below the ground instead of being removed, so it is found by name
  // but not seen.
  EXPECT_LT(grave.transform().position().y, -10.0f) << "Ann is still at the start, far from it";
  // Ann is now about two metres from the stone, near enough for it to rise to ground level.
  runTo(ann, 38.0f);
  frames(2);
  EXPECT_NEAR(grave.transform().position().y, 0.0f, 1e-4f) << "in sight near the grave";
}

}  // namespace
}  // namespace tb::testing
