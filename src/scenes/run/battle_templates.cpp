// The networked templates of a battle: the player's avatar and the bot (each a full bear with its
// name label), the five pick-ups, the bomb and the trap; and the item button a pick-up gives.
#include "scenes/run/battle_templates.h"

#include "battle/avatars/net_move.h"
#include "battle/avatars/player_sync.h"
#include "battle/bots/bot_control.h"
#include "battle/bots/bot_sync.h"
#include "battle/items/battle_item_use.h"
#include "battle/items/boom_script.h"
#include "battle/items/item_forward_bomb.h"
#include "battle/items/trap_script.h"
#include "battle/net/net_view.h"
#include "battle/protocol/battle_protocol.h"
#include "platform/anim/animator.h"
#include "platform/core/bound_callback.h"
#include "platform/core/layers.h"
#include "platform/core/world.h"
#include "platform/fx/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_label_3d.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "run/touch_control.h"
#include "scenes/art/art.h"
#include "scenes/common/ui_kit.h"
#include "scenes/run/battle_tuning.h"
#include "scenes/run/bear_animator.h"

namespace tb::scenes::run {

namespace {

// A bear moved by its transform whose body the track's trigger volumes see.
GameObject& bearTemplate(World& world, const char* name, std::string_view tag) {
  // The part the avatar and the bot share; each caller then adds its own movement and sync scripts
  // to the returned template.
  GameObject& t = world.createTemplate(name);
  t.setTag(std::string(tag));
  t.addComponent<Animator>(bearController());
  // Kinematic, so gravity and contacts do not push the bear while scripts set its position.
  t.addComponent<Rigidbody>().isKinematic = true;
  auto& box = t.addComponent<BoxCollider>();
  // The width of 1.2 is less than the lane spacing of 1.5, so bears centred in neighbouring lanes
  // stay 0.3 apart.
  box.setSize({1.2f, 2.4f, 1.0f});
  art::buildBearModel(world, t);
  t.addComponent<NetView>();
  return t;
}

GameObject& avatar(World& world) {
  GameObject& t = bearTemplate(world, kAvatarTemplate, battle::kRemoteTag);
  auto& move = t.addComponent<netMove>();
  auto& sync = t.addComponent<PlayerSync>();
  sync.MaterialSkin = art::bearSkinMaterials();
  // The sync component gets a reference to the movement script on this same template, so the
  // script has to be added first.
  sync.localScripts = {Ref<Component>(&move)};
  return t;
}

GameObject& bot(World& world) {
  GameObject& t = bearTemplate(world, kBotTemplate, battle::kBotTag);
  auto& runner = t.addComponent<BotControl>();
  runner.MaterialSkin = art::bearSkinMaterials();
  runner.speedContainer = kBotTemplateSpeed;
  auto& sync = t.addComponent<BotSync>();
  // Runner and sync take the same material list, so a skin index means the same skin in both.
  sync.MaterialSkin = runner.MaterialSkin;
  sync.botCtrl = Ref<BotControl>(&runner);
  // The runner is handed over twice, by its own type and in the general script list. A replacement
  // script would have to go into both.
  sync.localScripts = {Ref<Component>(&runner)};
  return t;
}

// Only reads from the run controller: the click sound is taken while the template is built, so
// playBtn has to be set before then.
GameObject& itemButton(World& world, const TouchControl& control) {
  GameObject& t = world.createTemplate("ItemButton");
  t.setTag(std::string(battle::kItemButtonTag));
  t.setLayer(layers::UI);
  auto& rect = t.addComponent<RectTransform>();
  rect.anchorMin = rect.anchorMax = Vec2(1.0f, 0.0f);  // bottom-right, above the right jump button
  rect.anchoredPosition = Vec2(-110.0f, 330.0f);
  rect.sizeDelta = Vec2(150.0f);
  auto& face = t.addComponent<Image>();
  face.sprite = "circle";
  face.color = {1.0f, 1.0f, 1.0f, 0.9f};
  auto& use = t.addComponent<BattleItemUse>();
  use.UseSound = control.playBtn;
  // Bound to the template's component: each copy's listener calls its own copy.
  t.addComponent<Button>().onClick.addListener(boundTo(use, &BattleItemUse::useItem));
  // Centred in the 150 unit face, at 75 across and 75 down; the size of 96 leaves a margin of 27
  // all round.
  ui::image(t, {.name = "icon", .at = {75.0f, -75.0f}, .size = {96.0f, 96.0f}, .sprite = "star"});
  return t;
}

// One call for each row of kPickups. What sets the kinds apart (name, colour, bubble text, use
// code, icon) comes from the row; the rest is common to all five.
GameObject& pickup(World& world, const PickupKind& kind, const TouchControl& control, const Ref<GameObject>& button) {
  GameObject& t = world.createTemplate(kind.name);
  t.setTag(std::string(battle::kItemTag));
  GameObject& ball = world.createObject("Mesh", &t);
  auto& mesh = ball.addComponent<MeshRenderer>("sphere", Material::rgb(kind.r, kind.g, kind.b));
  mesh.meshScale = Vec3(kPickupSize);
  auto& box = t.addComponent<BoxCollider>();
  box.setTrigger(true);
  // Half the ball (0.6) and half a bear (0.6) make 1.2, short of the 1.5 between lanes, so a bear
  // in the next lane misses it by 0.3. The height equals the bear's own box.
  box.setSize({kPickupSize, 2.4f, kPickupSize});
  t.addComponent<AudioSource>().playOnAwake = false;
  t.addComponent<NetView>();
  auto& item = t.addComponent<item_ForwardBomb>();
  item.nameItem = kind.bubble;
  // The code picks the item: the Turbo row carries 2, while BonusCoin carries 4, which gives no
  // item of its own.
  item.itemUseIndex = kind.use;
  item.IconImage = kind.icon;
  item.getItemSound = control.playBtn;
  item.ExplosionEffect = control.ExplosionEffect;
  // All five kinds point at the same button template, which is why it is built before them.
  item.ButtonTrigger = button;
  return t;
}

GameObject& boom(World& world, const TouchControl& control) {
  // The name comes from the battle protocol's constants, so a rename belongs there and not here.
  GameObject& t = world.createTemplate(std::string(battle::net_template::Boom));
  GameObject& shell = world.createObject("Mesh", &t);
  shell.addComponent<MeshRenderer>("sphere", Material::rgb(0.12f, 0.12f, 0.14f)).meshScale = Vec3(0.7f);
  auto& box = t.addComponent<BoxCollider>();
  box.setTrigger(true);
  // Slightly larger than the drawn shell of 0.7, reaching 0.05 past it on each side.
  box.setSize(Vec3(0.8f));
  t.addComponent<Rigidbody>().isKinematic = true;
  t.addComponent<NetView>();
  auto& b = t.addComponent<boomScript>();
  b.ExplosionEffect = control.ExplosionEffect;
  b.ExplosionEffect2 = control.HitEffectBlood;
  return t;
}

GameObject& trap(World& world, const TouchControl& control) {
  GameObject& t = world.createTemplate(std::string(battle::net_template::Trap));
  GameObject& jaws = world.createObject("Mesh", &t);
  // The root hangs 2.7 above the ground, so each part subtracts that depth. Here the centre is at
  // -2.55 and the height 0.3, which puts the jaws from the ground up to 0.3.
  jaws.transform().setLocalPosition({0.0f, 0.15f - kTrapDepth, 0.0f});
  jaws.addComponent<MeshRenderer>("cube", Material::rgb(0.45f, 0.45f, 0.5f)).meshScale = {1.4f, 0.3f, 1.0f};
  auto& box = t.addComponent<BoxCollider>();
  box.setTrigger(true);
  // The centre at -1.7 and the height of 2 make the trigger reach from the ground to 2 m. Its half
  // width of 0.7 plus a bear's 0.6 is 1.3, so the next lane, 1.5 away, is clear by 0.2.
  box.setCenter({0.0f, 1.0f - kTrapDepth, 0.0f});
  box.setSize({1.4f, 2.0f, 1.0f});
  GameObject& text = world.createObject("TextSec", &t);
  // Ends up 0.8 above the ground, half a metre over the top of the jaws.
  text.transform().setLocalPosition({0.0f, 0.8f - kTrapDepth, 0.0f});
  text.addComponent<TextLabel3D>().size = 0.4f;
  t.addComponent<NetView>();
  auto& s = t.addComponent<trapScript>();
  s.TextSec = text.ref();
  s.ExplosionEffect = control.ExplosionEffect;
  s.ExplosionEffect2 = control.HitEffectBlood;
  return t;
}

}  // namespace

// Creates new templates on each call, so it is meant to run once for a scene. The networked list
// ends with nine entries: five pick-ups, the bomb, the trap, the avatar and the bot. The item
// button is returned but kept out of that list.
BattleTemplates buildBattleTemplates(World& world, const TouchControl& control) {
  BattleTemplates out;
  out.avatar = avatar(world).ref();
  out.bot = bot(world).ref();
  out.itemButton = itemButton(world, control).ref();
  for (const PickupKind& kind : kPickups) out.networked.push_back(pickup(world, kind, control, out.itemButton).ref());
  out.networked.push_back(boom(world, control).ref());
  out.networked.push_back(trap(world, control).ref());
  // The same references as in the fields above, not second templates.
  out.networked.push_back(out.avatar);
  out.networked.push_back(out.bot);
  return out;
}

}  // namespace tb::scenes::run
