/*
 * Builds meshes by appending primitive shapes, each defined around the origin at unit size and
 * placed by a matrix. The shapes reduce to triangle() for flat shading or smoothTriangle() for
 * rounded shading, and both append to one shared mesh until build() hands it over. Corners are
 * listed counter-clockwise as seen from outside, because the flat normal is derived from that
 * order. Vertices are not shared between triangles here.
 */
#include "platform/render/mesh_builder.h"

#include <cmath>

namespace tb {
namespace {

constexpr float kPi = 3.14159265358979f;

Vec3 apply(const Mat4& m, const Vec3& p) { return Vec3(m * Vec4(p, 1.0f)); }

}  // namespace

// Applied to a point, this scales first, then rotates, then moves, so size is measured along the
// shape's own axes.
Mat4 Place::matrix() const {
  Mat4 m = glm::translate(Mat4(1.0f), position);
  m = m * glm::mat4_cast(eulerDegrees(rotation.x, rotation.y, rotation.z));
  return glm::scale(m, size);
}

void MeshBuilder::triangle(const Mat4& m, const Vec3& a, const Vec3& b, const Vec3& c, const Vec4& color) {
  const Vec3 pa = apply(m, a), pb = apply(m, b), pc = apply(m, c);
  // The normal comes from the transformed corners, so it stays right under uneven scaling.
  // Swapping two corners would turn it around.
  Vec3 n = glm::cross(pb - pa, pc - pa);
  const float len = glm::length(n);
  // A triangle without area has no normal, and dividing by its length would give NaN. Shapes may
  // rely on this to drop collapsed faces.
  if (len < 1e-9f) return;
  n /= len;
  // Taken before the three vertices are added, so it is the index of the first of them.
  const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
  mesh_.vertices.push_back({pa, n, color});
  mesh_.vertices.push_back({pb, n, color});
  mesh_.vertices.push_back({pc, n, color});
  mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2});
}

// Normals from the unit shape's centre: right for spheres placed with any scale.
void MeshBuilder::smoothTriangle(const Mat4& m, const Vec3& a, const Vec3& b, const Vec3& c, const Vec4& color) {
  // The inverse transpose keeps normals perpendicular when the axes are scaled differently. It
  // needs an invertible matrix, so no component of the size may be zero.
  const Mat4 normalMatrix = glm::transpose(glm::inverse(m));
  auto vertex = [&](const Vec3& p) {
    return MeshVertex{apply(m, p), glm::normalize(Vec3(normalMatrix * Vec4(p, 0.0f))), color};
  };
  const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
  mesh_.vertices.push_back(vertex(a));
  mesh_.vertices.push_back(vertex(b));
  mesh_.vertices.push_back(vertex(c));
  mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2});
}

MeshBuilder& MeshBuilder::box(const Place& place, Paint paint) {
  const Mat4 m = place.matrix();
  const Vec4 col = paint.vertexColor();
  const float h = 0.5f;
  const Vec3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                     {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
  // Faces in the order +z, -z, +x, -x, +y, -y. Each is split into corners 0-1-2 and 0-2-3, giving
  // 12 triangles.
  const int faces[6][4] = {{4, 5, 6, 7}, {1, 0, 3, 2}, {5, 1, 2, 6}, {0, 4, 7, 3}, {7, 6, 2, 3}, {0, 1, 5, 4}};
  for (const auto& f : faces) {
    triangle(m, p[f[0]], p[f[1]], p[f[2]], col);
    triangle(m, p[f[0]], p[f[2]], p[f[3]], col);
  }
  return *this;
}

namespace {
// A point on a sphere of radius 0.5. Ring 0 is the +y pole and ring == rings the -y pole; with 6
// rings, ring 3 is the equator. seg == segments comes back round to segment 0, which closes the
// seam.
Vec3 spherePoint(int ring, int rings, int seg, int segments) {
  const float theta = kPi * static_cast<float>(ring) / static_cast<float>(rings);
  const float phi = 2.0f * kPi * static_cast<float>(seg) / static_cast<float>(segments);
  return 0.5f * Vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
}
}  // namespace

MeshBuilder& MeshBuilder::sphere(const Place& place, Paint paint, int rings, int segments) {
  const Mat4 m = place.matrix();
  const Vec4 col = paint.vertexColor();
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const Vec3 a = spherePoint(r, rings, s, segments), b = spherePoint(r + 1, rings, s, segments);
      const Vec3 c = spherePoint(r + 1, rings, s + 1, segments), d = spherePoint(r, rings, s + 1, segments);
      // In the first ring a and d are both the pole, and in the last ring b and c are, so each end
      // ring needs one triangle per segment. With 6 rings and 8 segments that makes 80 triangles.
      if (r > 0) triangle(m, a, d, b, col);
      if (r < rings - 1) triangle(m, d, c, b, col);
    }
  return *this;
}

MeshBuilder& MeshBuilder::smoothSphere(const Place& place, Paint paint, int rings, int segments) {
  const Mat4 m = place.matrix();
  const Vec4 col = paint.vertexColor();
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const Vec3 a = spherePoint(r, rings, s, segments) * 2.0f, b = spherePoint(r + 1, rings, s, segments) * 2.0f;
      const Vec3 c = spherePoint(r + 1, rings, s + 1, segments) * 2.0f,
                 d = spherePoint(r, rings, s + 1, segments) * 2.0f;
      // Unit-radius points so the normal is the point itself; the matrix halves them back.
      const Mat4 half = glm::scale(m, Vec3(0.5f));
      // The pole cases have to be left out here, since smoothTriangle() does not drop triangles
      // without area.
      if (r > 0) smoothTriangle(half, a, d, b, col);
      if (r < rings - 1) smoothTriangle(half, d, c, b, col);
    }
  return *this;
}

// The bottom radius is 0.5 and the top radius 0.5 * topScale, before placing. Sides are flat
// shaded, so each segment shows as a facet.
MeshBuilder& MeshBuilder::cylinder(const Place& place, Paint paint, int segments, float topScale) {
  const Mat4 m = place.matrix();
  const Vec4 col = paint.vertexColor();
  const Vec3 top(0.0f, 0.5f, 0.0f), bottom(0.0f, -0.5f, 0.0f);
  for (int s = 0; s < segments; ++s) {
    const float a0 = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    const float a1 = 2.0f * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
    const Vec3 b0(0.5f * std::cos(a0), -0.5f, 0.5f * std::sin(a0)), b1(0.5f * std::cos(a1), -0.5f, 0.5f * std::sin(a1));
    const Vec3 t0(b0.x * topScale, 0.5f, b0.z * topScale), t1(b1.x * topScale, 0.5f, b1.z * topScale);
    triangle(m, b0, t0, b1, col);
    // With topScale 0 both top corners meet at the tip, leaving a cone: one side triangle per
    // segment and no top cap.
    if (topScale > 0.0f) {
      triangle(m, b1, t0, t1, col);
      triangle(m, top, t1, t0, col);
    }
    triangle(m, bottom, b0, b1, col);
  }
  return *this;
}

MeshBuilder& MeshBuilder::capsule(const Place& place, Paint paint, int segments) {
  // A cylinder with two half-sphere caps, fitted to the unit box along y.
  const Vec3 s = place.size;
  // The wider of x and z sets the cap height. Size (1, 3, 1) gives radius 0.5 and body 2, with cap
  // centres 1 above and below the middle, so the ends reach 1.5 each way and the full height is 3.
  const float radius = 0.5f * std::max(s.x, s.z);
  // When y is no larger than the width, the body is 0 and the two caps coincide. The shape is then
  // as tall as it is wide, even if y asked for less.
  const float body = std::max(0.0f, s.y - 2.0f * radius);
  const Mat4 rot = glm::mat4_cast(eulerDegrees(place.rotation.x, place.rotation.y, place.rotation.z));
  // The capsule's own axis after rotation; shifting the caps along it keeps them on the ends of a
  // tilted body.
  const Vec3 up = Vec3(rot * Vec4(0.0f, 1.0f, 0.0f, 0.0f));
  cylinder(Place{place.position, {s.x, body, s.z}, place.rotation}, paint, segments);
  const Vec3 capSize(s.x, 2.0f * radius, s.z);
  // Each cap is a whole sphere whose equator, ring 3 of 6, meets the cylinder's rim; its other
  // half lies inside the body.
  smoothSphere(Place{place.position + up * (body * 0.5f), capSize, place.rotation}, paint, 6, segments);
  smoothSphere(Place{place.position - up * (body * 0.5f), capSize, place.rotation}, paint, 6, segments);
  return *this;
}

// A unit square in x and z facing +y, cut into cells * cells squares of two triangles. With 4
// cells the step is 0.25 and x0 runs from -0.5 to 0.25.
MeshBuilder& MeshBuilder::plane(const Place& place, Paint paint, int cells) {
  const Mat4 m = place.matrix();
  const Vec4 col = paint.vertexColor();
  const float step = 1.0f / static_cast<float>(cells);
  for (int i = 0; i < cells; ++i)
    for (int j = 0; j < cells; ++j) {
      const float x0 = -0.5f + step * static_cast<float>(i), z0 = -0.5f + step * static_cast<float>(j);
      const Vec3 a(x0, 0, z0), b(x0 + step, 0, z0), c(x0 + step, 0, z0 + step), d(x0, 0, z0 + step);
      triangle(m, a, d, c, col);
      triangle(m, a, c, b, col);
    }
  return *this;
}

MeshBuilder& MeshBuilder::disc(const Place& place, Paint paint, int segments) {
  const Mat4 m = place.matrix();
  const Vec4 col = paint.vertexColor();
  for (int s = 0; s < segments; ++s) {
    const float a0 = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    const float a1 = 2.0f * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
    // The later angle comes before the earlier one so that the normal points to +y.
    triangle(m, Vec3(0.0f), Vec3(0.5f * std::cos(a1), 0, 0.5f * std::sin(a1)),
             Vec3(0.5f * std::cos(a0), 0, 0.5f * std::sin(a0)), col);
  }
  return *this;
}

MeshData MeshBuilder::build() {
  MeshData out = std::move(mesh_);
  // A moved-from mesh has no guaranteed content, so a fresh one is assigned; the builder can then
  // start another mesh with indices from 0.
  mesh_ = MeshData();
  out.finish();
  return out;
}

}  // namespace tb
