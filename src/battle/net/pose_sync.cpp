/*
 * Keeps one object's pose in step across clients, writing on the owner and gliding elsewhere. It
 * has to be called every frame, as the glide moves on between streams.
 */
#include "battle/net/pose_sync.h"

#include "battle/net/net_math.h"
#include "battle/net/net_view.h"
#include "battle/protocol/battle_streams.h"
#include "platform/core/game_object.h"

namespace tb {

bool PoseSync::step(GameObject& object, float dt, double now) {
  NetView* view = NetView::of(object);
  if (!view) return true;  // not networked: nothing to follow
  Transform& t = object.transform();
  if (view->isMine) {
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    if (!written_ || p != writtenPos_ || q != writtenRot_) {
      // Holds the result of the write, so a failed one is tried again next frame even if the
      // object stands still.
      written_ = view->writeStream(battle::encode(battle::PoseState{toNet(p), toNet(q)}));
      writtenPos_ = p;
      writtenRot_ = q;
    }
    return true;
  }
  if (view->streamCount() != readCount_) {
    // If the count went from 3 to 5 since the last frame, only the newest stream is read.
    readCount_ = view->streamCount();
    if (auto s = battle::decodePose(view->stream())) pose_.receive(toVec3(s->position), toQuat(s->rotation), now);
  }
  pose_.follow(t, dt, now);
  return false;
}

}  // namespace tb
