#pragma once
// A GL program from one GLSL source per stage, written to compile both as desktop GLSL 3.30 core
// and as GLSL ES 3.00: only the version line differs, and it is added here.
#include <epoxy/gl.h>

#include <string>
#include <string_view>

namespace tb::gl {

enum class Dialect { Desktop330, Es300 };

// The source with the dialect's version line and default precision in front.
std::string withVersion(std::string_view body, Dialect dialect);

class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // False with the compiler's log in `error`.
  bool build(std::string_view vertex, std::string_view fragment, Dialect dialect, std::string& error);
  GLuint id() const { return id_; }
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  void use() const { glUseProgram(id_); }

 private:
  GLuint id_ = 0;
};

}  // namespace tb::gl
