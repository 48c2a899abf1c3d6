#pragma once
// An immediate-mode drawing pass for diagnostic panels: every frame (at lateFrame) each active
// component that is a GuiDrawer gets onGui and draws labels and buttons by calling in. What was
// drawn is kept until the next pass, for the renderer (which draws it above every canvas) and
// for tests.
//
// Rectangles here are screen pixels with the origin at the TOP-left corner, y growing downward,
// as such passes usually have it (unlike the canvases, whose origin is bottom-left).
//
// The app adds one to the world: world.addSystem<ImmediateGui>(world).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/ui/rect.h"

namespace tb {

class ImmediateGui;
class World;

class GuiDrawer {
 public:
  virtual ~GuiDrawer() = default;
  virtual void onGui(ImmediateGui& gui) = 0;
};

struct GuiItem {
  enum class Kind { Label, Button, Image };
  Kind kind = Kind::Label;
  Rect rect;         // pixels, origin top-left
  std::string text;  // the sprite name for an image
  int fontSize = 0;  // pixels; 0 = the renderer's default
};

class ImmediateGui : public EngineSystem {
 public:
  explicit ImmediateGui(World& world) : world_(world) {}

  void lateFrame(World& world) override;

  void label(const Rect& rect, std::string_view text);
  // True on the frame a tap (down and up inside the rectangle) ends on it.
  bool button(const Rect& rect, std::string_view text);
  void image(const Rect& rect, std::string_view sprite);

  // Font size of the following labels and buttons, in pixels.
  int fontSize = 0;
  int screenWidth() const;
  int screenHeight() const;

  const std::vector<GuiItem>& items() const { return items_; }

 private:
  struct Release {
    Vec2 down;
    Vec2 up;
  };
  Vec2 toGui(Vec2 screen) const;

  World& world_;
  std::vector<GuiItem> items_;
  std::map<int, Vec2> downAt_;     // held touches: where they went down (gui coordinates)
  std::vector<Release> releases_;  // touches that ended this frame
};

}  // namespace tb
