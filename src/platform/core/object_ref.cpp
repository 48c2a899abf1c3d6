/*
 * Keeps a per-thread chain of copy remappings: constructing one makes it active, and Refs copied
 * meanwhile wait in it until apply() points them at the copied parts.
 */
#include "platform/core/object_ref.h"

namespace tb::detail {
namespace {
thread_local CopyRemap* current = nullptr;
}

CopyRemap* CopyRemap::active() { return current; }

CopyRemap::CopyRemap() : previous_(current) { current = this; }

CopyRemap::~CopyRemap() {
  // After apply() the previous remapping is already back in place, so there is nothing to restore.
  if (current == this) current = previous_;
}

void CopyRemap::map(std::shared_ptr<const void> from, std::shared_ptr<void> to) {
  const void* original = from.get();
  parts_[std::weak_ptr<const void>(from)] = Part{original, std::move(to)};
}

void CopyRemap::defer(const void* ref, std::function<void()> fixup) { pending_[ref] = std::move(fixup); }

void CopyRemap::apply() {
  // Fixups assign Refs, which must not queue themselves again.
  current = previous_;
  auto pending = std::move(pending_);
  for (auto& [ref, fixup] : pending) fixup();
}

}  // namespace tb::detail
