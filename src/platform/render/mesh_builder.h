#pragma once
// Builds low-poly meshes out of primitives, each placed by a local transform and painted one
// colour. Flat shading (one normal per face) gives the faceted, friendly look of the game.
#include <string>

#include "platform/render/mesh_data.h"

namespace tb {

// A colour a part is painted with: fixed, or tinted by the material's base colour (fur, wood
// that takes the band colour) or by its second colour (a bear's belly and muzzle).
struct Paint {
  enum class Tint { None, Base, Second };
  Vec3 rgb{1.0f};
  Tint tint = Tint::None;
  static Paint base(float shade = 1.0f) { return {Vec3(shade), Tint::Base}; }
  static Paint second(float shade = 1.0f) { return {Vec3(shade), Tint::Second}; }
  static Paint fixed(float r, float g, float b) { return {Vec3(r, g, b), Tint::None}; }
  // Alpha carries the tint: 1 base, 0.5 second, 0 fixed.
  Vec4 vertexColor() const { return {rgb, tint == Tint::Base ? 1.0f : (tint == Tint::Second ? 0.5f : 0.0f)}; }
};

// Where a primitive goes inside the mesh being built.
struct Place {
  Vec3 position{0.0f};
  Vec3 size{1.0f};      // the primitive's full size along its local axes
  Vec3 rotation{0.0f};  // Euler degrees
  static Place at(Vec3 p, Vec3 s, Vec3 r = Vec3(0.0f)) { return {p, s, r}; }
  Mat4 matrix() const;
};

class MeshBuilder {
 public:
  // Unit primitives centred on the origin, fit in a 1x1x1 box, then placed.
  MeshBuilder& box(const Place& place, Paint paint);
  MeshBuilder& sphere(const Place& place, Paint paint, int rings = 6, int segments = 8);
  MeshBuilder& cylinder(const Place& place, Paint paint, int segments = 10, float topScale = 1.0f);
  MeshBuilder& cone(const Place& place, Paint paint, int segments = 10) {
    return cylinder(place, paint, segments, 0.0f);
  }
  MeshBuilder& capsule(const Place& place, Paint paint, int segments = 10);
  // A flat square in x/z facing up.
  MeshBuilder& plane(const Place& place, Paint paint, int cells = 1);
  // A smooth-shaded sphere (the bear's round body reads better without facets).
  MeshBuilder& smoothSphere(const Place& place, Paint paint, int rings = 8, int segments = 12);
  // A flat, upward-facing disc of triangles.
  MeshBuilder& disc(const Place& place, Paint paint, int segments = 16);

  MeshData build();

 private:
  void triangle(const Mat4& m, const Vec3& a, const Vec3& b, const Vec3& c, const Vec4& color);
  void smoothTriangle(const Mat4& m, const Vec3& a, const Vec3& b, const Vec3& c, const Vec4& color);

  MeshData mesh_;
};

}  // namespace tb
