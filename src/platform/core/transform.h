#pragma once
// Position, rotation and scale of a game object, local to its parent; world values are derived
// from the parent chain on demand, and kept until something on the chain changes.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace tb {

class GameObject;
class Transform;

// The changes of every transform of one world: a counter that stamps each change and, while a
// reader records, the transforms changed since it last took them (each once). The physics
// system reads it to bring only moved objects up to date before a query.
class TransformLog {
 public:
  TransformLog() = default;
  TransformLog(const TransformLog&) = delete;
  TransformLog& operator=(const TransformLog&) = delete;
  ~TransformLog() { stopRecording(); }

  void startRecording() { recording_ = true; }
  // Forgets what was recorded; nothing is recorded until the next start.
  void stopRecording();
  bool recording() const { return recording_; }
  // Calls f for each transform changed since the last take, and forgets them.
  template <class F>
  void take(F&& f);

 private:
  friend class Transform;
  std::uint64_t counter_ = 0;
  bool recording_ = false;
  std::vector<Transform*> changed_;  // null where a changed transform has gone since
};

class Transform {
 public:
  Transform(GameObject& owner, TransformLog& log) : owner_(&owner), log_(&log) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;
  ~Transform() {
    if (logged_ != kNotLogged) log_->changed_[logged_] = nullptr;
  }

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const { return parent_; }

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& p) {
    if (p == localPosition_) return;  // a tile resting in place is set every frame
    localPosition_ = p;
    touch();
  }
  void setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    touch();
  }
  void setLocalScale(const Vec3& s) {
    localScale_ = s;
    touch();
  }
  Vec3 localEulerAngles() const { return toEulerDegrees(localRotation_); }
  void setLocalEulerAngles(const Vec3& degrees) {
    localRotation_ = eulerDegrees(degrees.x, degrees.y, degrees.z);
    touch();
  }

  // When this transform or one above it last changed (a later change has a larger stamp), so
  // a cache of world values can tell whether it is still good without recomputing them.
  std::uint64_t lastChange() const {
    std::uint64_t latest = stamp_;
    for (const Transform* p = parent_; p; p = p->parent_) latest = p->stamp_ > latest ? p->stamp_ : latest;
    return latest;
  }
  // Marks a change that the setters do not see (a new parent). Every change of the parent chain
  // needs one: the kept world values and the physics system's log go by the stamps.
  void touch() {
    stamp_ = ++log_->counter_;
    if (log_->recording_ && logged_ == kNotLogged) {
      logged_ = log_->changed_.size();
      log_->changed_.push_back(this);
    }
  }

  Vec3 position() const {
    if (!parent_) return localPosition_;
    const std::uint64_t now = lastChange();
    return positionAt_ == now ? position_ : positionAt(now);
  }
  Quat rotation() const {
    if (!parent_) return localRotation_;
    const std::uint64_t now = lastChange();
    return rotationAt_ == now ? rotation_ : rotationAt(now);
  }
  Vec3 lossyScale() const;
  Vec3 eulerAngles() const { return toEulerDegrees(rotation()); }
  void setPosition(const Vec3& world);
  void setRotation(const Quat& world);
  void setEulerAngles(const Vec3& degrees) { setRotation(eulerDegrees(degrees.x, degrees.y, degrees.z)); }

  Mat4 localMatrix() const;
  Mat4 localToWorld() const;
  Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
  Vec3 transformPoint(const Vec3& local) const;
  Vec3 inverseTransformPoint(const Vec3& world) const;
  Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  enum class Space { Self, World };
  void translate(const Vec3& delta, Space space = Space::Self);
  void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
  void lookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3(0, 1, 0));

 private:
  friend class TransformLog;
  friend class World;  // keeps parent_ with the owner's parent
  static constexpr std::size_t kNotLogged = static_cast<std::size_t>(-1);

  // World values of a transform with a parent, computed for the chain's stamp `now` and kept.
  Vec3 positionAt(std::uint64_t now) const;
  Quat rotationAt(std::uint64_t now) const;

  GameObject* owner_;
  Transform* parent_ = nullptr;  // the owner's parent's transform
  TransformLog* log_;
  std::uint64_t stamp_ = ++log_->counter_;
  std::size_t logged_ = kNotLogged;  // its place in the log's list while recorded there
  Vec3 localPosition_{0.0f};
  Quat localRotation_ = identityRotation();
  Vec3 localScale_{1.0f};
  // The world position and rotation of a transform with a parent, as last computed, and the
  // lastChange() they were computed at (0: none). Asked again with no change on the chain, they
  // are the same numbers the parents' arithmetic would give again.
  mutable Vec3 position_{0.0f};
  mutable Quat rotation_ = identityRotation();
  mutable std::uint64_t positionAt_ = 0;
  mutable std::uint64_t rotationAt_ = 0;
};

template <class F>
void TransformLog::take(F&& f) {
  // The list is swapped out first: f may change transforms, which then count for the next take.
  std::vector<Transform*> changed;
  changed.swap(changed_);
  for (Transform* t : changed)
    if (t) t->logged_ = Transform::kNotLogged;
  for (Transform* t : changed)
    if (t) f(*t);
  changed.clear();
  if (changed_.empty()) changed_.swap(changed);  // keep the capacity
}

inline void TransformLog::stopRecording() {
  recording_ = false;
  for (Transform* t : changed_)
    if (t) t->logged_ = Transform::kNotLogged;
  changed_.clear();
}

}  // namespace tb
