#pragma once
// The platform services the game reaches, handed to it in one bundle. Pointers do not own;
// whoever assembles the bundle (the app, the headless runner, a test) keeps the services alive.
namespace tb {

class World;
class AdsService;
class NotificationService;
class ShareService;
class VibrationService;
class AppUpdateService;
class CameraShake;
class ScreenCapture;
class RoomsService;
class GameServices;

struct PlatformServices {
  AdsService* ads = nullptr;
  NotificationService* notifications = nullptr;
  ShareService* share = nullptr;
  VibrationService* vibration = nullptr;
  AppUpdateService* appUpdate = nullptr;
  CameraShake* cameraShake = nullptr;
  ScreenCapture* screenCapture = nullptr;
  RoomsService* rooms = nullptr;
  GameServices* gameServices = nullptr;

  // Provides the bundle and each service in it to the world (the bundle itself stays the
  // caller's, so later changes to it are seen).
  void provideTo(World& world);
};

}  // namespace tb
