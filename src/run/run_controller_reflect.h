/*
 * Ties text names to pointers to members in one function template, so that values can be read,
 * written and wired and operations called by name. A Reflector for the controller type D goes in
 * and is filled group by group: plain fields and properties first, then operations, then scene
 * references. Plain fields expose the member itself, while properties go through small functions
 * where a value has to be converted or derived. The scene references of one type are gathered in
 * tables of name and member pointer, each walked by a loop. Nothing here touches a controller
 * object until a property's function is called with one.
 */
#pragma once
// The registration every form of the run controller shares: the fields, operations and scene
// references of RunController by their names. Each form calls it from its own reflect() and adds
// what only it has.
#include <utility>

#include "run/run_controller.h"

namespace tb {

// D is RunController or a class derived from it, and &D::name also finds inherited members. The
// function is not a member, so what it names must be accessible from outside. Each string stands
// apart from its member: renaming the member leaves the registered name as it was, odd spellings
// included. The battle booleans with a setter are not stored flags but views of the phase. Setting
// isBattleMode calls writeBattleFlag with BattleLobby, isBattleWaiting with BattleWaiting,
// isBattleStart with BattleRacing and isBattleAllDie with BattleOver. EnemySpawnMinMax has a
// getter only, which widens its x and y to a Vec3 with z at 0.
template <class D>
void reflectRunController(Reflector<D>& r) {
  // Gait.
  r.field("speedContainer", &D::speedContainer)
      .field("touchTimer", &D::touchTimer)
      .field("totalTouchCount", &D::totalTouchCount)
      .field("slipTime", &D::slipTime)
      .field("RunTriger", &D::RunTriger)
      .field("IsRunning", &D::IsRunning)
      .field("MoveMultiplier", &D::MoveMultiplier)
      .field("resetSpeedCountainer", &D::resetSpeedCountainer)
      .field("slowRun", &D::slowRun)
      .field("IsSlowRun", &D::IsSlowRun)
      .field("SlowRunTime", &D::SlowRunTime)
      .field("dovibrateOnce", &D::dovibrateOnce)
      .field("StepSound", &D::StepSound)
      .field("vibration", &D::vibration)
      .field("lastKeypress", &D::lastKeypress)
      .field("startcount", &D::startcount)
      .field("IsTired", &D::IsTired)
      .field("simulatedRun", &D::simulatedRun)
      .field("startPos", &D::startPos)
      .field("direction", &D::direction)
      .field("directionChosen", &D::directionChosen);
  // Run lifecycle.
  r.field("namePlayer", &D::namePlayer)
      .field("IsInGame", &D::IsInGame)
      .field("isWaiting", &D::isWaiting)
      .field("isCompleteloading", &D::isCompleteloading)
      .field("startKm", &D::startKm)
      .field("distance", &D::distance)
      .field("coinAmount", &D::coinAmount)
      .field("DieCount", &D::DieCount)
      .field("DieLoc", &D::DieLoc)
      .field("exeDie", &D::exeDie)
      .field("isPaused", &D::isPaused)
      .field("inStartpoint", &D::inStartpoint)
      .field("lastReviveAt", &D::lastReviveAt)
      .field("reviveCount", &D::reviveCount)
      .field("waitAdToExitGame", &D::waitAdToExitGame)
      .field("lastDistance", &D::lastDistance)
      .field("lastCoinUpdateDistance", &D::lastCoinUpdateDistance)
      .field("ac1", &D::ac1)
      .field("ac2", &D::ac2)
      .field("ac3", &D::ac3)
      .field("ac4", &D::ac4)
      .field("spawnTips", &D::spawnTips)
      .field("TipsTime", &D::TipsTime)
      .field("cnTips", &D::cnTips)
      .field("lastTips", &D::lastTips)
      .field("tipsShowd", &D::tipsShowd)
      .field("tipsTImer", &D::tipsTImer)
      .field("spawnEnemyRndm", &D::spawnEnemyRndm)
      .field("runOnceDetectEnemy", &D::runOnceDetectEnemy)
      .field("overideCamShootEnemy", &D::overideCamShootEnemy)
      .field("enemyChase", &D::enemyChase)
      .field("isEnemyNear", &D::isEnemyNear)
      .field("timeShootEnemy", &D::timeShootEnemy)
      .field("tocyoo", &D::tocyoo)
      .property("EnemySpawnMinMax", [](const D& t) { return Vec3(t.EnemySpawnMinMax.x, t.EnemySpawnMinMax.y, 0.0f); })
      .field("enemySpeed", &D::enemySpeed)
      .field("CameraDropForce", &D::CameraDropForce);
  // Jumps, boost, consumables.
  r.field("jumping", &D::jumping)
      .field("jumping2", &D::jumping2)
      .field("JumpCount", &D::JumpCount)
      .field("isJumping", &D::isJumping)
      .field("afterJump", &D::afterJump)
      .field("jumpDrop", &D::jumpDrop)
      .field("yDir", &D::yDir)
      .field("JumpForceZ", &D::JumpForceZ)
      .field("JumpSpeed", &D::JumpSpeed)
      .field("Gravity", &D::Gravity)
      .field("isJumps", &D::isJumps)
      .field("canJump", &D::canJump)
      .field("canJumpPressTime", &D::canJumpPressTime)
      .field("Supersonic", &D::Supersonic)
      .field("SupersonicCounter", &D::SupersonicCounter)
      .field("SupersonicTriggerTime", &D::SupersonicTriggerTime)
      .field("SupersonicDuration", &D::SupersonicDuration)
      .field("SupersonicDurationOri", &D::SupersonicDurationOri)
      .field("SupersonicBoost", &D::SupersonicBoost)
      .field("canSupersonic", &D::canSupersonic)
      .field("AntiSlip", &D::AntiSlip)
      .field("Vitamin", &D::Vitamin)
      .field("EnergyD", &D::EnergyD)
      .field("inTunnel", &D::inTunnel);
  // Camera and effects.
  r.field("offset", &D::offset)
      .field("offsetCamPlayer", &D::offsetCamPlayer)
      .field("camSpeed", &D::camSpeed)
      .field("doSlideCam", &D::doSlideCam)
      .field("doSlideCamBack", &D::doSlideCamBack)
      .field("doSlideDir", &D::doSlideDir);
  // Phase (read only: the battle booleans below write it) and battle state.
  r.property("phase", [](const D& t) { return std::string(phaseName(t.phase())); })
      .field("isMultiplayerMode", &D::isMultiplayerMode)
      .property(
          "isBattleMode", [](const D& t) { return t.isBattleMode(); },
          [](D& t, bool on) { t.writeBattleFlag(RunPhase::BattleLobby, on); })
      .property(
          "isBattleWaiting", [](const D& t) { return t.isBattleWaiting(); },
          [](D& t, bool on) { t.writeBattleFlag(RunPhase::BattleWaiting, on); })
      .property(
          "isBattleStart", [](const D& t) { return t.isBattleStart(); },
          [](D& t, bool on) { t.writeBattleFlag(RunPhase::BattleRacing, on); })
      .field("isBattleDie", &D::isBattleDie)
      .property(
          "isBattleAllDie", [](const D& t) { return t.isBattleAllDie(); },
          [](D& t, bool on) { t.writeBattleFlag(RunPhase::BattleOver, on); })
      .field("isBattleRestart", &D::isBattleRestart)
      .field("isBattleMaster", &D::isBattleMaster)
      .field("isBattleAllInStartPoint", &D::isBattleAllInStartPoint)
      .field("StartBattle", &D::StartBattle)
      .field("BattleWinnerName", &D::BattleWinnerName)
      .field("BattleBet", &D::BattleBet)
      .field("BattlePrize", &D::BattlePrize)
      .field("BattlePlayerCount", &D::BattlePlayerCount)
      .field("BattleMaxPlayer", &D::BattleMaxPlayer)
      .field("finnishKM", &D::finnishKM)
      .field("startBattleTimer", &D::startBattleTimer)
      .field("BattleDieTime", &D::BattleDieTime)
      .field("countBackDiePos", &D::countBackDiePos)
      .field("BattleWinGivePrice", &D::BattleWinGivePrice)
      .field("FinSoundPlay", &D::FinSoundPlay)
      .field("BattleChangeDistance", &D::BattleChangeDistance)
      .field("BattleChangeUser", &D::BattleChangeUser)
      .field("BattleChangeBet", &D::BattleChangeBet)
      .field("ReviveBarWidth", &D::ReviveBarWidth);
  // Operations.
  r.op("showSpeedBar", &D::showSpeedBar)
      .op("mainStart", &D::mainStart)
      .op("StartRunning", &D::StartRunning)
      .op("PauseGame", &D::PauseGame)
      .op("UnPaused", &D::UnPaused)
      .op("ContinueGame", &D::ContinueGame)
      .op("RestartGame", &D::RestartGame)
      .op("ExitGame", &D::ExitGame)
      .op("ShowLeaderboards", &D::ShowLeaderboards)
      .op("DontShowTutLead", &D::DontShowTutLead)
      .op("ShowAchievements", &D::ShowAchievements)
      .op("ShowPersonalRecords", &D::ShowPersonalRecords)
      .op("HidePersonalRecords", &D::HidePersonalRecords)
      .op("OpenShop", &D::OpenShop)
      .op("CloseShop", &D::CloseShop)
      .op("addCoinyoo", &D::addCoinyoo)
      .op("addCoinyoo2", &D::addCoinyoo2)
      .op("OnConnectionResponse", &D::OnConnectionResponse)
      .op("BattleRoomSetting", &D::BattleRoomSetting)
      .op("waitCloseSetting", &D::waitCloseSetting)
      .op("BattleRoomCloseSetting", &D::BattleRoomCloseSetting)
      .op("changeSliderDistance", &D::changeSliderDistance)
      .op("changeSliderUser", &D::changeSliderUser)
      .op("changeSliderBet", &D::changeSliderBet)
      .op("doJump", &D::doJump)
      .op("doJump2", &D::doJump2)
      .op("doJumps", &D::doJumps)
      .op("doBreak", &D::doBreak)
      .op("ProcessItem", &D::ProcessItem)
      .op("GoshakeCameras", &D::GoshakeCameras)
      .op("playImpactSound", &D::playImpactSound)
      .op("ScoreAnim", &D::ScoreAnim);

  // Scene references: what the run scene wires.
  r.reference("anim", &D::anim).reference("audioSource", &D::audioSource).reference("skinRenderer", &D::skinRenderer);
  // Each row pairs a registered name with a pointer to an AudioClipRef member. The pointer type
  // names RunController, so the member has to be declared there or in a base of it; one that a
  // derived form redeclares under the same name would not convert and the table would not compile.
  // The compiler also rejects a member of another type, but it cannot notice a string paired with
  // the wrong clip, so check both halves of a new row. The strings are literals and the table is
  // static, so the name pointers stay valid after the function returns.
  static constexpr std::pair<const char*, AudioClipRef RunController::*> kClips[] = {
      {"impact", &D::impact},
      {"tiredSound", &D::tiredSound},
      {"HurtSound", &D::HurtSound},
      {"CrackSound", &D::CrackSound},
      {"die", &D::die},
      {"ExplosionSound", &D::ExplosionSound},
      {"JumpSound", &D::JumpSound},
      {"SupersonicClip", &D::SupersonicClip},
      {"SupersonicClip2", &D::SupersonicClip2},
      {"WinSound", &D::WinSound},
      {"LoseSound", &D::LoseSound},
      {"StartSound", &D::StartSound},
      {"beepSound", &D::beepSound},
      {"playBtn", &D::playBtn},
  };
  // Each pass makes the same call as the chained references above: the first registers "impact"
  // with the pointer to impact, the last "playBtn" with playBtn. The array takes its size from its
  // rows, so a new clip needs a new row and no change to the loop. Registration follows the order
  // of the rows.
  for (const auto& [name, member] : kClips) r.reference(name, member);
  // Particle systems need a table of their own because the member type is part of the pair's type.
  // RunFall and RunFeedback test these references before use, so one left unwired costs its effect
  // and nothing else there. The snowParticle entry serves several rules: updateStreaks sets its
  // burst from the speed, updateCameraOffsets stops it in a tunnel and plays it outside, and the
  // first frame of a fall hides its object. The two Fire entries are the sparks that a slip
  // strikes.
  static constexpr std::pair<const char*, Ref<ParticleSystem> RunController::*> kParticles[] = {
      {"runLeftParticle", &D::runLeftParticle},     {"runRightParticle", &D::runRightParticle},
      {"snowParticle", &D::snowParticle},           {"FireLeftParticle", &D::FireLeftParticle},
      {"FireRightParticle", &D::FireRightParticle},
  };
  // Same walk as for the clips, now passing pointers to Ref<ParticleSystem> members, so the kind
  // of target a name accepts comes from the member's type and not from the string.
  for (const auto& [name, member] : kParticles) r.reference(name, member);
  // These are whole objects, so code that needs a component asks the object for it: the fall takes
  // a Rigidbody from cameras, and the enemy update takes an Animator from AttentionBuble. Some
  // entries are templates, such as HitEffectBlood and ExplosionEffect, which spawn() copies and
  // leaves in place; others, such as ShadowTransform and stepText, are moved or scaled themselves.
  // Keep the case of the names exact: FinnishKM here is an object, while finnishKM among the
  // battle fields is a separate member.
  static constexpr std::pair<const char*, Ref<GameObject> RunController::*> kObjects[] = {
      {"SpeedBar", &D::SpeedBar},
      {"stepText", &D::stepText},
      {"SpeedText", &D::SpeedText},
      {"SupersonicBar", &D::SupersonicBar},
      {"FingerLeftIcon", &D::FingerLeftIcon},
      {"FingerRightIcon", &D::FingerRightIcon},
      {"LogText", &D::LogText},
      {"Score", &D::Score},
      {"scoreShare", &D::scoreShare},
      {"scoreShareLabel", &D::scoreShareLabel},
      {"DurationLabel", &D::DurationLabel},
      {"cointext", &D::cointext},
      {"cointextShop", &D::cointextShop},
      {"TipsText", &D::TipsText},
      {"AntiSlipImage", &D::AntiSlipImage},
      {"VitaminImage", &D::VitaminImage},
      {"EnergyDImage", &D::EnergyDImage},
      {"StartPointPanel", &D::StartPointPanel},
      {"pausePanel", &D::pausePanel},
      {"playPanel", &D::playPanel},
      {"RestartPanel", &D::RestartPanel},
      {"ExitPanel", &D::ExitPanel},
      {"MainMenuPanel", &D::MainMenuPanel},
      {"SharePanel", &D::SharePanel},
      {"logoPanel", &D::logoPanel},
      {"BackScorePanel", &D::BackScorePanel},
      {"HowToPanel", &D::HowToPanel},
      {"NameInputPanel", &D::NameInputPanel},
      {"leaderPanel", &D::leaderPanel},
      {"leadTutPanel", &D::leadTutPanel},
      {"AchPanel", &D::AchPanel},
      {"personalRecordPanel", &D::personalRecordPanel},
      {"DurationPanel", &D::DurationPanel},
      {"StartMenu", &D::StartMenu},
      {"ShopCanvas", &D::ShopCanvas},
      {"ContinueButton", &D::ContinueButton},
      {"countStart", &D::countStart},
      {"settingsButton", &D::settingsButton},
      {"backToCustomButton", &D::backToCustomButton},
      {"ReviveBar", &D::ReviveBar},
      {"TrackBar", &D::TrackBar},
      {"BattleUIPanel", &D::BattleUIPanel},
      {"BattleUIDiePanel", &D::BattleUIDiePanel},
      {"PlayerList", &D::PlayerList},
      {"BattleBearEnergy", &D::BattleBearEnergy},
      {"ShopButon", &D::ShopButon},
      {"FinnishKM", &D::FinnishKM},
      {"TurtleTransform", &D::TurtleTransform},
      {"jumDust", &D::jumDust},
      {"jumDustAfter", &D::jumDustAfter},
      {"AntiSlipEffect", &D::AntiSlipEffect},
      {"VitaminEffect", &D::VitaminEffect},
      {"EnergyDEffect", &D::EnergyDEffect},
      {"HitEffectBlood", &D::HitEffectBlood},
      {"ExplosionEffect", &D::ExplosionEffect},
      {"enemy", &D::enemy},
      {"AttentionBuble", &D::AttentionBuble},
      {"EnemyBehindText", &D::EnemyBehindText},
      {"RipBuble", &D::RipBuble},
      {"ShadowTransform", &D::ShadowTransform},
      {"cameras", &D::cameras},
  };
  // Completes the shared part, from SpeedBar to cameras. A reference of a type that has no table
  // yet can be chained directly, as anim, audioSource and skinRenderer are, or be given a table
  // and loop like these.
  for (const auto& [name, member] : kObjects) r.reference(name, member);
}

}  // namespace tb
