#pragma once
// The camera rig trailing a bear: it moves part of the way towards its place behind the bear
// and turns, easing, towards the track ahead.
#include "platform/core/math.h"

namespace tb {

class Transform;

// `offset` is the rig's place from the bear; `share` the fraction of the way moved this frame;
// `bearMoved` how far the bear went since the last frame.
void followBear(Transform& rig, const Vec3& bear, const Vec3& offset, float share, float deltaTime,
                const Vec3& bearMoved = Vec3(0.0f));

}  // namespace tb
