#include "battle/avatars/net_move.h"

#include "battle/net/net_view.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"
#include "run/run_session.h"

namespace tb {

void netMove::update() {
  const NetView* view = NetView::of(gameObject());
  if (!view || !view->isMine) return;
  for (const char* shadow : {"Armature/Bone.Main/shadow1", "Armature/Bone.Main/shadow2"})
    if (GameObject* o = gameObject().find(shadow)) o->setActive(false);
  // Our bears draw their head and limbs from the armature, not only the body: hide it as well,
  // or a second bear would show through the local one.
  if (GameObject* armature = gameObject().find("Armature")) armature->setActive(false);
  if (GameObject* body = gameObject().find("Cilindro"))
    if (auto* r = body->getComponent<MeshRenderer>()) r->setEnabled(false);
  const RunSession* session = RunSession::of(world());
  if (GameObject* bear = session ? session->localBear() : nullptr)
    transform().setPosition(bear->transform().position());
}

}  // namespace tb
