// The scene as a player sees it: specific colours where the bear, the lane, the grass and the sky
// must be, and the effects of hiding parts, changing skins, particles and labels.
#include <functional>

#include "art_scene.h"
#include "frontend_fixture.h"
#include "platform/fx/particle_system.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_label_3d.h"

namespace tb::test {
namespace {

// Renders small worlds built in code and judges the pictures by the colours found in them. Most
// tests build the art scene, change it before rendering, then project a world point through the
// scene's camera to learn which pixel to sample. The expectations mostly compare channels with a
// margin instead of asking for exact colours, which leaves room for shading. ArtPieceTest reuses
// the fixture with a world of its own and counts the pixels that differ from the sky.
class SceneRenderTest : public FrontendTest {
 protected:
  // Where a world point lands on the rendered picture.
  Vec2 onScreen(const ArtScene& s, Vec3 world, const RgbaImage& image) {
    // The size must be that of the picture being sampled, or the point lands on the wrong pixel.
    // Depth is dropped, so a point hidden behind something still gets a position, and the pixel
    // there shows whatever is in front.
    const Vec3 p = s.camera->getComponent<Camera>()->worldToScreenPoint(world, {image.width, image.height});
    return {p.x, p.y};
  }
  Rgb at(const RgbaImage& image, Vec2 p) { return pixel(image, static_cast<int>(p.x), static_cast<int>(p.y)); }
  // The bear's belly-free back: the middle of its body, seen from behind.
  Vec3 bodyPoint(const ArtScene& s) { return s.bear->transform().position() + Vec3(0.25f, 0.0f, -0.3f); }
};

TEST_F(SceneRenderTest, BearLaneGrassAndSkyHaveTheirColours) {
  World world;
  ArtScene s = buildArtScene(world, 1);  // the brown skin
  const RgbaImage image = render(world);
  ASSERT_TRUE(image.isValid());

  // Rows count from the bottom, so this is just under the top edge.
  const Rgb sky = pixel(image, image.width / 2, image.height - 2);
  const Vec4 clear = s.camera->getComponent<Camera>()->clearColor;
  // The conversion to int cuts fractions off, 0.5 becoming 127 and not 127.5; the tolerance of 6
  // absorbs that.
  EXPECT_LE(distance(sky, {int(clear.r * 255), int(clear.g * 255), int(clear.b * 255)}), 6);

  const Rgb fur = at(image, onScreen(s, bodyPoint(s), image));
  // Brown means red over green over blue: (140, 95, 60) passes, while any grey fails at once.
  EXPECT_GT(fur.r, fur.g + 15) << "brown fur";
  EXPECT_GT(fur.g, fur.b);
  EXPECT_GT(fur.r, 70);

  const Rgb lane = at(image, onScreen(s, {0.0f, 0.0f, 2.5f}, image));
  EXPECT_GT(lane.r, lane.b + 40) << "the dirt lane";
  EXPECT_GT(lane.r, 120);

  const Rgb grass = at(image, onScreen(s, {-6.0f, 0.0f, 24.0f}, image));
  EXPECT_GT(grass.g, grass.r + 30) << "meadow grass";
  EXPECT_GT(grass.g, grass.b + 30);
}

TEST_F(SceneRenderTest, OneSkinChangeDressesEveryPartOfTheBear) {
  World world;
  ArtScene s = buildArtScene(world, 1);
  // Only the body's renderer is given the new material; nothing in this test touches the head, so
  // a mint head shows that the change was passed on.
  s.model.skin->material = art::bearSkinMaterial(7);  // mint
  const RgbaImage image = render(world);
  // The head is a separate renderer that wears the body's material.
  GameObject* head = s.bear->find("Armature/Bone.Main/HIps.Control/Spine/Waist/Chest/Neck/Head");
  ASSERT_TRUE(head);
  const Rgb headColour = at(image, onScreen(s, head->transform().position() + Vec3(0.0f, 0.35f, -0.3f), image));
  EXPECT_GT(headColour.g, headColour.r + 15) << "mint head";
  const Rgb body = at(image, onScreen(s, bodyPoint(s), image));
  EXPECT_GT(body.g, body.r + 15) << "mint body";
}

TEST_F(SceneRenderTest, HiddenArmatureAndBodyLeaveOnlyTheTrack) {
  World world;
  ArtScene s = buildArtScene(world, 1);
  const RgbaImage before = render(world);
  // The position is taken once, while the bear is still there, and used in both pictures so that
  // the same pixel is compared.
  const Vec2 p = onScreen(s, bodyPoint(s), before);
  // The armature's parts go with their object, while the body is hidden through its own renderer;
  // both steps come before the second render.
  s.model.armature->setActive(false);
  s.model.skin->setEnabled(false);
  const RgbaImage after = render(world);
  const Rgb there = at(after, p);
  // Brown fur may itself have far more red than blue, (120, 80, 50) for instance, and would then
  // pass the lane check below. The difference from the first picture is what proves the bear gone.
  EXPECT_GT(distance(at(before, p), there), 40);
  EXPECT_GT(there.r, there.b + 40) << "the lane shows through";
}

TEST_F(SceneRenderTest, ParticlesShowAsBillboards) {
  World world;
  ArtScene s = buildArtScene(world, 1);
  GameObject& puff = world.createObject("Puff");
  puff.transform().setPosition({0.0f, 2.5f, 3.0f});
  auto& p = puff.addComponent<ParticleSystem>();
  // With no automatic start and a rate of zero, the explicit emit is the only source of particles.
  // Zero speed and a small radius keep all 30 gathered around the sampled point.
  p.playOnAwake = false;
  p.startColor = {1.0f, 0.1f, 0.9f, 1.0f};  // a colour nothing else in the scene has
  p.startSize = 0.8f;
  p.startSpeed = 0.0f;
  p.shapeRadius = 0.1f;
  p.rateOverTime = 0.0f;
  p.emit(30);
  const RgbaImage image = render(world);
  const Rgb centre = at(image, onScreen(s, {0.0f, 2.5f, 3.0f}, image));
  EXPECT_GT(centre.r, 150);
  EXPECT_GT(centre.b, 120);
  EXPECT_LT(centre.g, 110);
}

TEST_F(SceneRenderTest, LabelTextStandsOutFromItsBackground) {
  World world;
  ArtScene s = buildArtScene(world, 1);
  s.model.nameLabel->text = "BEAR";
  s.model.nameLabel->size = 0.8f;
  s.model.nameLabel->color = {1.0f, 0.9f, 0.1f, 1.0f};
  const RgbaImage image = render(world);
  const Vec2 c = onScreen(s, s.model.nameLabel->transform().position(), image);
  // Yellow letters somewhere across the label's width, over the sky or the ground.
  int yellow = 0;
  // Letters are thin, so one sample could fall between them. The scan covers 81 by 17 pixels, 1377
  // in all, and asks for more than 30 yellow ones, about 2 percent.
  for (int dx = -40; dx <= 40; ++dx)
    for (int dy = -8; dy <= 8; ++dy) {
      const Rgb q = pixel(image, static_cast<int>(c.x) + dx, static_cast<int>(c.y) + dy);
      if (q.r > 200 && q.g > 170 && q.b < 90) ++yellow;
    }
  EXPECT_GT(yellow, 30);
}

TEST_F(SceneRenderTest, TalkBubbleFramesItsText) {
  World world;
  ArtScene s = buildArtScene(world, 1);
  GameObject& talk = world.createObject("Talk", s.bear);
  talk.transform().setLocalPosition({0.0f, 1.6f, 0.0f});
  auto& bubble = talk.addComponent<TextLabel3D>();
  bubble.text = "Ouch!";
  bubble.size = 0.5f;
  bubble.color = {0.1f, 0.1f, 0.1f, 1.0f};
  // A fully transparent outline leaves the letters as the bubble's only dark part, so the dark
  // count below measures the words themselves.
  bubble.outlineColor = Vec4(0.0f);
  bubble.background = {1.0f, 0.2f, 0.9f, 1.0f};
  const RgbaImage image = render(world);
  const Vec2 c = onScreen(s, talk.transform().position(), image);
  int pink = 0, dark = 0;
  // The scan covers 91 by 21 pixels, 1911 in all: over 200 must be bubble and over 20 text.
  for (int dx = -45; dx <= 45; ++dx)
    for (int dy = -10; dy <= 10; ++dy) {
      const Rgb q = pixel(image, static_cast<int>(c.x) + dx, static_cast<int>(c.y) + dy);
      if (q.r > 200 && q.g < 90 && q.b > 180) ++pink;
      if (q.r < 70 && q.g < 70 && q.b < 70) ++dark;
    }
  EXPECT_GT(pink, 200) << "the bubble";
  EXPECT_GT(dark, 20) << "the words on it";
}

}  // namespace
}  // namespace tb::test

namespace tb::test {
namespace {

// Every builder's art, five at a time side by side and seen from the front: each covers a good
// part of its own bounds on the screen with something else than the sky behind it.
using Builder = std::function<GameObject&(World&, GameObject&)>;

class ArtPieceTest : public SceneRenderTest {
 protected:
  // Draws all pieces into one picture, each under its own holder, then checks them one by one. A
  // holder's renderers give the piece's bounds, whose projection is the area searched for pixels
  // unlike the sky. The names serve the failure messages.
  void expectDrawn(const std::vector<std::pair<const char*, Builder>>& pieces) {
    World world;
    GameObject& camera = world.createObject("Main Camera");
    auto& cam = camera.addComponent<Camera>();
    cam.isMain = true;
    cam.fog = false;
    camera.transform().setPosition({0.0f, 3.0f, 14.0f});
    camera.transform().lookAt({0.0f, 1.2f, 0.0f});
    world.createObject("Sun").addComponent<Light>();
    std::vector<GameObject*> holders;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      GameObject& holder = world.createObject(pieces[i].first);
      // Five pieces stand at x = -6.8, -3.4, 0, 3.4 and 6.8. The row is centred for exactly five;
      // a sixth would stand at 10.2 and unbalance it.
      holder.transform().setPosition({(static_cast<float>(i) - 2.0f) * 3.4f, 0.0f, 0.0f});
      // The holder is placed before its builder runs, because a builder may move it further, as
      // the bear's does.
      pieces[i].second(world, holder);
      holders.push_back(&holder);
    }
    const RgbaImage image = render(world, 540, 360);
    const Vec4 clear = cam.clearColor;
    const Rgb sky{int(clear.r * 255), int(clear.g * 255), int(clear.b * 255)};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      Bounds b;
      bool first = true;
      for (MeshRenderer* r : holders[i]->getComponentsInChildren<MeshRenderer>()) {
        // The first renderer replaces the default bounds, which would otherwise be merged into the
        // piece's own.
        if (first)
          b = r->bounds();
        else
          b.encapsulate(r->bounds());
        first = false;
      }
      ASSERT_FALSE(first) << pieces[i].first << " has no renderer";
      Vec2 lo(1e9f), hi(-1e9f);
      // Each bit of the number picks min or max on one axis: 5, binary 101, is max x, min y, max
      // z. All eight corners are needed, since perspective decides which of them lie outermost.
      for (int corner = 0; corner < 8; ++corner) {
        const Vec3 c((corner & 1) ? b.max().x : b.min().x, (corner & 2) ? b.max().y : b.min().y,
                     (corner & 4) ? b.max().z : b.min().z);
        const Vec3 p = cam.worldToScreenPoint(c, {540.0f, 360.0f});
        lo = glm::min(lo, Vec2(p));
        hi = glm::max(hi, Vec2(p));
      }
      // Keeps the loops below, which include both ends, within the 540 by 360 picture.
      lo = glm::clamp(lo, Vec2(0.0f), Vec2(539.0f, 359.0f));
      hi = glm::clamp(hi, Vec2(0.0f), Vec2(539.0f, 359.0f));
      int covered = 0, total = 0;
      for (int x = int(lo.x); x <= int(hi.x); ++x)
        for (int y = int(lo.y); y <= int(hi.y); ++y, ++total)
          if (distance(pixel(image, x, y), sky) > 30) ++covered;
      // More than an eighth must be drawn: of 3200 pixels, at least 401. The share is low because
      // a box's projection also takes in the gaps around and within the shape.
      EXPECT_GT(covered * 8, total) << pieces[i].first << ": " << covered << " of " << total << " pixels drawn";
    }
  }
};

TEST_F(ArtPieceTest, BearAndScenery) {
  // The lambdas name GameObject& as their return type because a deduced one would drop the
  // reference.
  expectDrawn({
      {"bear",
       [](World& w, GameObject& p) -> GameObject& {
         art::buildBearModel(w, p, 2);
         // translate adds to the holder's position, so the bear is raised but keeps its place in
         // the row.
         p.transform().translate({0, art::kBearOriginHeight, 0});
         return p;
       }},
      {"pine", [](World& w, GameObject& p) -> GameObject& { return art::buildTree(w, p, art::TreeKind::Pine); }},
      {"palm", [](World& w, GameObject& p) -> GameObject& { return art::buildTree(w, p, art::TreeKind::Palm); }},
      {"rock", [](World& w, GameObject& p) -> GameObject& { return art::buildRock(w, p, 1); }},
      {"bush", [](World& w, GameObject& p) -> GameObject& { return art::buildBush(w, p, 1); }},
  });
}

TEST_F(ArtPieceTest, Animals) {
  expectDrawn({
      {"deer", [](World& w, GameObject& p) -> GameObject& { return art::buildAnimal(w, p, art::AnimalKind::Deer); }},
      {"boar", [](World& w, GameObject& p) -> GameObject& { return art::buildAnimal(w, p, art::AnimalKind::Boar); }},
      {"cow", [](World& w, GameObject& p) -> GameObject& { return art::buildAnimal(w, p, art::AnimalKind::Cow); }},
      {"penguin", [](World& w, GameObject& p) -> GameObject& { return art::buildPenguin(w, p); }},
      {"turtle", [](World& w, GameObject& p) -> GameObject& { return art::buildTurtle(w, p); }},
  });
}

TEST_F(ArtPieceTest, TrackProps) {
  expectDrawn({
      {"enemy", [](World& w, GameObject& p) -> GameObject& { return art::buildEnemy(w, p); }},
      {"coin", [](World& w, GameObject& p) -> GameObject& { return art::buildCoinBonus(w, p, "+50"); }},
      {"sign", [](World& w, GameObject& p) -> GameObject& { return art::buildSign(w, p, "1 km"); }},
      {"log", [](World& w, GameObject& p) -> GameObject& { return art::buildObstacle(w, p, 0); }},
      {"fox", [](World& w, GameObject& p) -> GameObject& { return art::buildAnimal(w, p, art::AnimalKind::Fox); }},
  });
}

}  // namespace
}  // namespace tb::test
