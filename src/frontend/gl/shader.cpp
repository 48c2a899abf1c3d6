/*
 * Compiles a vertex and a fragment body into a linked GL program, prefixing both with the header
 * for the chosen dialect. Program::build() reports the first failing step through its error text
 * and frees what it had created so far. It needs a current GL context, as does the destructor.
 */
#include "frontend/gl/shader.h"

#include <vector>

namespace tb::gl {
namespace {

GLuint compile(GLenum stage, const std::string& source, std::string& error) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed char, so an empty log still reads as a terminated string.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

std::string withVersion(std::string_view body, Dialect dialect) {
  std::string out = dialect == Dialect::Es300 ? "#version 300 es\n" : "#version 330 core\n";
  // The version line must come first, so a body must not bring its own. GLSL ES fragment shaders
  // have no default float precision; desktop GLSL accepts the statements without effect.
  out += "precision highp float;\nprecision highp int;\n";
  out += body;
  return out;
}

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

bool Program::build(std::string_view vertex, std::string_view fragment, Dialect dialect, std::string& error) {
  GLuint vs = compile(GL_VERTEX_SHADER, withVersion(vertex, dialect), error);
  if (!vs) return false;
  GLuint fs = compile(GL_FRAGMENT_SHADER, withVersion(fragment, dialect), error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // GL keeps attached shaders alive until the program itself is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
    glGetProgramInfoLog(program, length, nullptr, log.data());
    error = std::string("link: ") + log.data();
    glDeleteProgram(program);
    return false;
  }
  // The old program is replaced only after a successful link, so a failed rebuild leaves the
  // previous one usable.
  if (id_) glDeleteProgram(id_);
  id_ = program;
  return true;
}

}  // namespace tb::gl
