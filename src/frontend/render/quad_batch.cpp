/*
 * Collects quads as loose triangle vertices in memory, copies them to a GL buffer in one go and
 * draws ranges of them, in the order clear(), addQuad(), upload(), draw().
 */
#include "frontend/render/quad_batch.h"

#include <algorithm>
#include <numeric>

namespace tb::render {

QuadBatch::QuadBatch(std::vector<int> layout) : layout_(std::move(layout)) {
  stride_ = static_cast<std::size_t>(std::accumulate(layout_.begin(), layout_.end(), 0));
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // With the layout {3, 2, 4} the attributes start at floats 0, 3 and 5 of a 9-float vertex.
  std::size_t offset = 0;
  for (std::size_t i = 0; i < layout_.size(); ++i) {
    glEnableVertexAttribArray(static_cast<GLuint>(i));
    glVertexAttribPointer(static_cast<GLuint>(i), layout_[i], GL_FLOAT, GL_FALSE,
                          static_cast<GLsizei>(stride_ * sizeof(float)),
                          reinterpret_cast<void*>(offset * sizeof(float)));
    offset += static_cast<std::size_t>(layout_[i]);
  }
  glBindVertexArray(0);
}

QuadBatch::~QuadBatch() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
}

void QuadBatch::addQuad(const float* bl, const float* br, const float* tr, const float* tl) {
  for (const float* v : {bl, br, tr, bl, tr, tl}) data_.insert(data_.end(), v, v + stride_);
}

void QuadBatch::upload() {
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const std::size_t bytes = data_.size() * sizeof(float);
  // Allocating twice the need lets a batch grow for a while without reallocating: 100000 bytes get
  // 200000, while 10000 get the minimum of 65536. The buffer keeps its name, so the vertex array
  // stays valid.
  if (bytes > capacity_) {
    capacity_ = std::max<std::size_t>(bytes * 2, 64 * 1024);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data_.data());
}

void QuadBatch::draw(std::size_t firstQuad, std::size_t count) const {
  if (!count) return;
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, static_cast<GLint>(firstQuad * 6), static_cast<GLsizei>(count * 6));
  glBindVertexArray(0);
}

}  // namespace tb::render
