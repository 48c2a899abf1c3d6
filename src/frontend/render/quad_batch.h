#pragma once
// A growing array of quads (two triangles each) of one vertex layout, streamed to a GL buffer
// and drawn in ranges. The billboard and interface painters build on it.
#include <epoxy/gl.h>

#include <cstddef>
#include <vector>

namespace tb::render {

class QuadBatch {
 public:
  // `layout` lists the float count of each attribute, in location order.
  explicit QuadBatch(std::vector<int> layout);
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  void clear() { data_.clear(); }
  // Corners in order: bottom-left, bottom-right, top-right, top-left; each `floatsPerVertex()` long.
  void addQuad(const float* bl, const float* br, const float* tr, const float* tl);
  std::size_t quadCount() const { return data_.size() / (6 * stride_); }
  int floatsPerVertex() const { return static_cast<int>(stride_); }

  // Uploads everything added since clear() (once per frame) and draws quads [first, first + count).
  void upload();
  void draw(std::size_t firstQuad, std::size_t quadCount) const;

 private:
  std::vector<int> layout_;
  std::size_t stride_ = 0;
  std::vector<float> data_;
  GLuint vao_ = 0, vbo_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace tb::render
