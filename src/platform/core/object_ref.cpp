#include "platform/core/object_ref.h"

namespace tb::detail {
namespace {
thread_local CopyRemap* current = nullptr;
}

CopyRemap* CopyRemap::active() { return current; }

CopyRemap::CopyRemap() : previous_(current) { current = this; }

CopyRemap::~CopyRemap() {
  if (current == this) current = previous_;
}

std::shared_ptr<GameObject> CopyRemap::objectFor(const GameObject* from) const {
  auto it = objects_.find(from);
  return it == objects_.end() ? nullptr : it->second;
}

std::shared_ptr<Component> CopyRemap::componentFor(const Component* from) const {
  auto it = components_.find(from);
  return it == components_.end() ? nullptr : it->second;
}

void CopyRemap::defer(const void* ref, std::function<void()> fixup) { pending_[ref] = std::move(fixup); }

void CopyRemap::apply() {
  // Fixups assign Refs, which must not queue themselves again.
  current = previous_;
  auto pending = std::move(pending_);
  for (auto& [ref, fixup] : pending) fixup();
}

}  // namespace tb::detail
