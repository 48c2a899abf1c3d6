#include "run/touch_control.h"

namespace tb {

void TouchControl::reflect(Reflector<TouchControl>& r) {
  // Gait.
  r.field("speedContainer", &TouchControl::speedContainer)
      .field("touchTimer", &TouchControl::touchTimer)
      .field("totalTouchCount", &TouchControl::totalTouchCount)
      .field("lastTouchB", &TouchControl::lastTouchB)
      .field("slipTime", &TouchControl::slipTime)
      .field("RunTriger", &TouchControl::RunTriger)
      .field("IsRunning", &TouchControl::IsRunning)
      .field("MoveMultiplier", &TouchControl::MoveMultiplier)
      .field("resetSpeedCountainer", &TouchControl::resetSpeedCountainer)
      .field("slowRun", &TouchControl::slowRun)
      .field("IsSlowRun", &TouchControl::IsSlowRun)
      .field("SlowRunTime", &TouchControl::SlowRunTime)
      .field("dovibrateOnce", &TouchControl::dovibrateOnce)
      .field("StepSound", &TouchControl::StepSound)
      .field("vibration", &TouchControl::vibration)
      .field("lastKeypress", &TouchControl::lastKeypress)
      .field("startcount", &TouchControl::startcount)
      .field("isOnComplain", &TouchControl::isOnComplain)
      .field("IsTired", &TouchControl::IsTired)
      .field("simulatedRun", &TouchControl::simulatedRun)
      .field("startPos", &TouchControl::startPos)
      .field("direction", &TouchControl::direction)
      .field("directionChosen", &TouchControl::directionChosen);
  // Run lifecycle.
  r.field("namePlayer", &TouchControl::namePlayer)
      .field("IsInGame", &TouchControl::IsInGame)
      .field("isWaiting", &TouchControl::isWaiting)
      .field("isCompleteloading", &TouchControl::isCompleteloading)
      .field("startKm", &TouchControl::startKm)
      .field("distance", &TouchControl::distance)
      .field("TimeStart", &TouchControl::TimeStart)
      .field("coinAmount", &TouchControl::coinAmount)
      .field("DieCount", &TouchControl::DieCount)
      .field("DieLoc", &TouchControl::DieLoc)
      .field("exeDie", &TouchControl::exeDie)
      .field("isPaused", &TouchControl::isPaused)
      .field("inStartpoint", &TouchControl::inStartpoint)
      .field("lastReviveAt", &TouchControl::lastReviveAt)
      .field("reviveCount", &TouchControl::reviveCount)
      .field("waitAdToExitGame", &TouchControl::waitAdToExitGame)
      .field("lastDistance", &TouchControl::lastDistance)
      .field("lastCoinUpdateDistance", &TouchControl::lastCoinUpdateDistance)
      .field("ac1", &TouchControl::ac1)
      .field("ac2", &TouchControl::ac2)
      .field("ac3", &TouchControl::ac3)
      .field("ac4", &TouchControl::ac4)
      .field("spawnTips", &TouchControl::spawnTips)
      .field("TipsTime", &TouchControl::TipsTime)
      .field("cnTips", &TouchControl::cnTips)
      .field("lastTips", &TouchControl::lastTips)
      .field("tipsShowd", &TouchControl::tipsShowd)
      .field("tipsTImer", &TouchControl::tipsTImer)
      .field("spawnEnemyRndm", &TouchControl::spawnEnemyRndm)
      .field("runOnceDetectEnemy", &TouchControl::runOnceDetectEnemy)
      .field("overideCamShootEnemy", &TouchControl::overideCamShootEnemy)
      .field("enemyChase", &TouchControl::enemyChase)
      .field("isEnemyNear", &TouchControl::isEnemyNear)
      .field("timeShootEnemy", &TouchControl::timeShootEnemy)
      .field("tocyoo", &TouchControl::tocyoo)
      .field("cantDie", &TouchControl::cantDie)
      .property("EnemySpawnMinMax",
                [](const TouchControl& t) { return Vec3(t.EnemySpawnMinMax.x, t.EnemySpawnMinMax.y, 0.0f); })
      .field("enemySpeed", &TouchControl::enemySpeed)
      .field("CameraDropForce", &TouchControl::CameraDropForce);
  // Jumps, boost, consumables.
  r.field("jumping", &TouchControl::jumping)
      .field("jumping2", &TouchControl::jumping2)
      .field("JumpCount", &TouchControl::JumpCount)
      .field("isJumping", &TouchControl::isJumping)
      .field("afterJump", &TouchControl::afterJump)
      .field("jumpDrop", &TouchControl::jumpDrop)
      .field("yDir", &TouchControl::yDir)
      .field("JumpForceZ", &TouchControl::JumpForceZ)
      .field("JumpSpeed", &TouchControl::JumpSpeed)
      .field("Gravity", &TouchControl::Gravity)
      .field("isJumps", &TouchControl::isJumps)
      .field("canJump", &TouchControl::canJump)
      .field("canJumpPressTime", &TouchControl::canJumpPressTime)
      .field("Supersonic", &TouchControl::Supersonic)
      .field("SupersonicCounter", &TouchControl::SupersonicCounter)
      .field("SupersonicTriggerTime", &TouchControl::SupersonicTriggerTime)
      .field("SupersonicDuration", &TouchControl::SupersonicDuration)
      .field("SupersonicDurationOri", &TouchControl::SupersonicDurationOri)
      .field("SupersonicBoost", &TouchControl::SupersonicBoost)
      .field("canSupersonic", &TouchControl::canSupersonic)
      .field("isTurbo", &TouchControl::isTurbo)
      .field("AntiSlip", &TouchControl::AntiSlip)
      .field("Vitamin", &TouchControl::Vitamin)
      .field("EnergyD", &TouchControl::EnergyD)
      .field("inTunnel", &TouchControl::inTunnel);
  // Camera and effects.
  r.field("offset", &TouchControl::offset)
      .field("offsetCamPlayer", &TouchControl::offsetCamPlayer)
      .field("camSpeed", &TouchControl::camSpeed)
      .field("doSlideCam", &TouchControl::doSlideCam)
      .field("doSlideCamBack", &TouchControl::doSlideCamBack)
      .field("doSlideDir", &TouchControl::doSlideDir)
      .field("istalk", &TouchControl::istalk);
  // Phase (read only: the battle booleans below write it) and battle state.
  r.property("phase", [](const TouchControl& t) { return std::string(phaseName(t.phase())); })
      .field("isMultiplayerMode", &TouchControl::isMultiplayerMode)
      .property(
          "isBattleMode", [](const TouchControl& t) { return t.isBattleMode(); },
          [](TouchControl& t, bool on) { t.writeBattleFlag(RunPhase::BattleLobby, on); })
      .property(
          "isBattleWaiting", [](const TouchControl& t) { return t.isBattleWaiting(); },
          [](TouchControl& t, bool on) { t.writeBattleFlag(RunPhase::BattleWaiting, on); })
      .property(
          "isBattleStart", [](const TouchControl& t) { return t.isBattleStart(); },
          [](TouchControl& t, bool on) { t.writeBattleFlag(RunPhase::BattleRacing, on); })
      .field("isBattleDie", &TouchControl::isBattleDie)
      .property(
          "isBattleAllDie", [](const TouchControl& t) { return t.isBattleAllDie(); },
          [](TouchControl& t, bool on) { t.writeBattleFlag(RunPhase::BattleOver, on); })
      .field("isBattleRestart", &TouchControl::isBattleRestart)
      .field("isBattleMaster", &TouchControl::isBattleMaster)
      .field("isBattleAllInStartPoint", &TouchControl::isBattleAllInStartPoint)
      .field("StartBattle", &TouchControl::StartBattle)
      .field("BattleWinnerName", &TouchControl::BattleWinnerName)
      .field("BattleBet", &TouchControl::BattleBet)
      .field("BattlePrize", &TouchControl::BattlePrize)
      .field("BattlePlayerCount", &TouchControl::BattlePlayerCount)
      .field("BattleMaxPlayer", &TouchControl::BattleMaxPlayer)
      .field("finnishKM", &TouchControl::finnishKM)
      .field("startBattleTimer", &TouchControl::startBattleTimer)
      .field("BattleDieTime", &TouchControl::BattleDieTime)
      .field("countBackDiePos", &TouchControl::countBackDiePos)
      .field("BattleWinGivePrice", &TouchControl::BattleWinGivePrice)
      .field("FinSoundPlay", &TouchControl::FinSoundPlay)
      .field("BattleChangeDistance", &TouchControl::BattleChangeDistance)
      .field("BattleChangeUser", &TouchControl::BattleChangeUser)
      .field("BattleChangeBet", &TouchControl::BattleChangeBet)
      .field("bombed", &TouchControl::bombed)
      .field("trapped", &TouchControl::trapped)
      .field("shielded", &TouchControl::shielded)
      .field("ReviveBarWidth", &TouchControl::ReviveBarWidth);
  // Operations.
  r.op("TouchLeft", &TouchControl::TouchLeft)
      .op("TouchRight", &TouchControl::TouchRight)
      .op("showSpeedBar", &TouchControl::showSpeedBar)
      .op("mainStart", &TouchControl::mainStart)
      .op("StartRunning", &TouchControl::StartRunning)
      .op("PauseGame", &TouchControl::PauseGame)
      .op("UnPaused", &TouchControl::UnPaused)
      .op("ContinueGame", &TouchControl::ContinueGame)
      .op("RestartGame", &TouchControl::RestartGame)
      .op("ExitGame", &TouchControl::ExitGame)
      .op("ShowLeaderboards", &TouchControl::ShowLeaderboards)
      .op("DontShowTutLead", &TouchControl::DontShowTutLead)
      .op("ShowAchievements", &TouchControl::ShowAchievements)
      .op("ShowPersonalRecords", &TouchControl::ShowPersonalRecords)
      .op("HidePersonalRecords", &TouchControl::HidePersonalRecords)
      .op("OpenShop", &TouchControl::OpenShop)
      .op("CloseShop", &TouchControl::CloseShop)
      .op("addCoinyoo", &TouchControl::addCoinyoo)
      .op("addCoinyoo2", &TouchControl::addCoinyoo2)
      .op("OnConnectionResponse", &TouchControl::OnConnectionResponse)
      .op("PreventDie", &TouchControl::PreventDie)
      .op("cannotDie", &TouchControl::cannotDie)
      .op("BattleRoomSetting", &TouchControl::BattleRoomSetting)
      .op("waitCloseSetting", &TouchControl::waitCloseSetting)
      .op("BattleRoomCloseSetting", &TouchControl::BattleRoomCloseSetting)
      .op("changeSliderDistance", &TouchControl::changeSliderDistance)
      .op("changeSliderUser", &TouchControl::changeSliderUser)
      .op("changeSliderBet", &TouchControl::changeSliderBet)
      .op("kenabom", &TouchControl::kenabom)
      .op("Istraped", &TouchControl::Istraped)
      .op("doJump", &TouchControl::doJump)
      .op("doJump2", &TouchControl::doJump2)
      .op("doJumps", &TouchControl::doJumps)
      .op("doBreak", &TouchControl::doBreak)
      .op("ProcessItem", &TouchControl::ProcessItem)
      .op("TalkComment", &TouchControl::TalkComment)
      .op("GoshakeCameras", &TouchControl::GoshakeCameras)
      .op("playImpactSound", &TouchControl::playImpactSound)
      .op("ScoreAnim", &TouchControl::ScoreAnim);

  // Scene references: what the run scene wires.
  r.reference("anim", &TouchControl::anim)
      .reference("audioSource", &TouchControl::audioSource)
      .reference("skinRenderer", &TouchControl::skinRenderer);
  static constexpr std::pair<const char*, AudioClipRef TouchControl::*> kClips[] = {
      {"impact", &TouchControl::impact},
      {"tiredSound", &TouchControl::tiredSound},
      {"HurtSound", &TouchControl::HurtSound},
      {"CrackSound", &TouchControl::CrackSound},
      {"die", &TouchControl::die},
      {"ExplosionSound", &TouchControl::ExplosionSound},
      {"JumpSound", &TouchControl::JumpSound},
      {"SupersonicClip", &TouchControl::SupersonicClip},
      {"SupersonicClip2", &TouchControl::SupersonicClip2},
      {"WinSound", &TouchControl::WinSound},
      {"LoseSound", &TouchControl::LoseSound},
      {"StartSound", &TouchControl::StartSound},
      {"beepSound", &TouchControl::beepSound},
      {"playBtn", &TouchControl::playBtn},
  };
  for (const auto& [name, member] : kClips) r.reference(name, member);
  static constexpr std::pair<const char*, Ref<ParticleSystem> TouchControl::*> kParticles[] = {
      {"runLeftParticle", &TouchControl::runLeftParticle},     {"runRightParticle", &TouchControl::runRightParticle},
      {"snowParticle", &TouchControl::snowParticle},           {"FireLeftParticle", &TouchControl::FireLeftParticle},
      {"FireRightParticle", &TouchControl::FireRightParticle},
  };
  for (const auto& [name, member] : kParticles) r.reference(name, member);
  static constexpr std::pair<const char*, Ref<GameObject> TouchControl::*> kObjects[] = {
      {"SpeedBar", &TouchControl::SpeedBar},
      {"stepText", &TouchControl::stepText},
      {"SpeedText", &TouchControl::SpeedText},
      {"SupersonicBar", &TouchControl::SupersonicBar},
      {"FingerLeftIcon", &TouchControl::FingerLeftIcon},
      {"FingerRightIcon", &TouchControl::FingerRightIcon},
      {"LogText", &TouchControl::LogText},
      {"Score", &TouchControl::Score},
      {"scoreShare", &TouchControl::scoreShare},
      {"scoreShareLabel", &TouchControl::scoreShareLabel},
      {"DurationLabel", &TouchControl::DurationLabel},
      {"cointext", &TouchControl::cointext},
      {"cointextShop", &TouchControl::cointextShop},
      {"TipsText", &TouchControl::TipsText},
      {"AntiSlipImage", &TouchControl::AntiSlipImage},
      {"VitaminImage", &TouchControl::VitaminImage},
      {"EnergyDImage", &TouchControl::EnergyDImage},
      {"AntislipCount", &TouchControl::AntislipCount},
      {"VitaminCount", &TouchControl::VitaminCount},
      {"EnergyCount", &TouchControl::EnergyCount},
      {"StartPointPanel", &TouchControl::StartPointPanel},
      {"pausePanel", &TouchControl::pausePanel},
      {"playPanel", &TouchControl::playPanel},
      {"RestartPanel", &TouchControl::RestartPanel},
      {"ExitPanel", &TouchControl::ExitPanel},
      {"MainMenuPanel", &TouchControl::MainMenuPanel},
      {"SharePanel", &TouchControl::SharePanel},
      {"logoPanel", &TouchControl::logoPanel},
      {"BackScorePanel", &TouchControl::BackScorePanel},
      {"HowToPanel", &TouchControl::HowToPanel},
      {"NameInputPanel", &TouchControl::NameInputPanel},
      {"leaderPanel", &TouchControl::leaderPanel},
      {"leadTutPanel", &TouchControl::leadTutPanel},
      {"AchPanel", &TouchControl::AchPanel},
      {"personalRecordPanel", &TouchControl::personalRecordPanel},
      {"DurationPanel", &TouchControl::DurationPanel},
      {"StartMenu", &TouchControl::StartMenu},
      {"ShopCanvas", &TouchControl::ShopCanvas},
      {"ContinueButton", &TouchControl::ContinueButton},
      {"countStart", &TouchControl::countStart},
      {"settingsButton", &TouchControl::settingsButton},
      {"backToCustomButton", &TouchControl::backToCustomButton},
      {"ReviveBar", &TouchControl::ReviveBar},
      {"TrackBar", &TouchControl::TrackBar},
      {"BattleUIPanel", &TouchControl::BattleUIPanel},
      {"BattleUIDiePanel", &TouchControl::BattleUIDiePanel},
      {"PlayerList", &TouchControl::PlayerList},
      {"BattleBearEnergy", &TouchControl::BattleBearEnergy},
      {"ShopButon", &TouchControl::ShopButon},
      {"FinnishKM", &TouchControl::FinnishKM},
      {"TurtleTransform", &TouchControl::TurtleTransform},
      {"talkBubble", &TouchControl::talkBubble},
      {"jumDust", &TouchControl::jumDust},
      {"jumDustAfter", &TouchControl::jumDustAfter},
      {"AntiSlipEffect", &TouchControl::AntiSlipEffect},
      {"VitaminEffect", &TouchControl::VitaminEffect},
      {"EnergyDEffect", &TouchControl::EnergyDEffect},
      {"HitEffectBlood", &TouchControl::HitEffectBlood},
      {"ExplosionEffect", &TouchControl::ExplosionEffect},
      {"inGameTutorialPanel", &TouchControl::inGameTutorialPanel},
      {"reviveDIePrevab", &TouchControl::reviveDIePrevab},
      {"enemy", &TouchControl::enemy},
      {"AttentionBuble", &TouchControl::AttentionBuble},
      {"EnemyBehindText", &TouchControl::EnemyBehindText},
      {"RipBuble", &TouchControl::RipBuble},
      {"ShadowTransform", &TouchControl::ShadowTransform},
      {"chatBaloon", &TouchControl::chatBaloon},
      {"networkControl", &TouchControl::networkControl},
      {"cameras", &TouchControl::cameras},
  };
  for (const auto& [name, member] : kObjects) r.reference(name, member);
}

void TouchControl::start() { lifecycle.mainStart(*this); }

FrameFlow TouchControl::touchSection() { return gait.touchMarkers(*this); }

}  // namespace tb
