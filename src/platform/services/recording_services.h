#pragma once
// The recording platform services of a headless run (and of a replay): they keep what the game asked of them so
// scenario checks can count it, and the scenario decides how they answer. (Camera shakes are
// the engine's own CameraShaker, which counts them.)
#include "platform/core/main_thread_queue.h"
#include "platform/fx/recording_audio_output.h"
#include "platform/services/platform_services.h"
#include "platform/services/recording_ads_service.h"
#include "platform/services/recording_app_update_service.h"
#include "platform/services/recording_game_services.h"
#include "platform/services/recording_notification_service.h"
#include "platform/services/recording_screen_capture.h"
#include "platform/services/recording_share_service.h"
#include "platform/services/recording_vibration_service.h"

namespace tb {

struct HeadlessServices {
  explicit HeadlessServices(MainThreadQueue& queue) : ads(queue), gameServices(queue), appUpdate(queue) {}

  RecordingAdsService ads;
  RecordingGameServices gameServices;
  RecordingAppUpdateService appUpdate;
  RecordingVibrationService vibration;
  RecordingAudioOutput audio;
  RecordingShareService share;
  RecordingNotificationService notifications;
  RecordingScreenCapture screenCapture;

  PlatformServices bundle() {
    PlatformServices s;
    s.ads = &ads;
    s.gameServices = &gameServices;
    s.appUpdate = &appUpdate;
    s.vibration = &vibration;
    s.share = &share;
    s.notifications = &notifications;
    s.screenCapture = &screenCapture;
    return s;
  }
};

}  // namespace tb
