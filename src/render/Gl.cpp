// Shader compilation with readable errors, started early and waited for late.
#include "render/Gl.h"

#include <cstring>
#include <stdexcept>
#include <vector>

namespace kg::render {

namespace {

// The driver's log of a shader or a program.
std::string InfoLog(GLuint object, void (*getParameter)(GLuint, GLenum, GLint*),
                    void (*getLog)(GLuint, GLsizei, GLsizei*, GLchar*)) {
  GLint length = 0;
  getParameter(object, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
  getLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
  return log.data();
}

GLuint StartShader(GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

// Whether the driver builds programs in the background and tells when they are done.
bool ParallelCompile() {
  static const bool supported = [] {
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, "KHR_parallel_shader_compile") != nullptr;  // with or without "GL_"
  }();
  return supported;
}

constexpr GLenum kCompletionStatus = 0x91B1;  // COMPLETION_STATUS_KHR

}  // namespace

PendingProgram::PendingProgram(const char* vertexSource, const char* fragmentSource, std::string name)
    : vertex_(StartShader(GL_VERTEX_SHADER, vertexSource)),
      fragment_(StartShader(GL_FRAGMENT_SHADER, fragmentSource)),
      program_(glCreateProgram()),
      name_(std::move(name)) {
  glAttachShader(program_, vertex_);
  glAttachShader(program_, fragment_);
  glLinkProgram(program_);
}

PendingProgram::~PendingProgram() {
  // The shaders are kept until Finish for their logs; a program never finished is not wanted.
  if (vertex_) glDeleteShader(vertex_);
  if (fragment_) glDeleteShader(fragment_);
  if (program_) glDeleteProgram(program_);
}

bool PendingProgram::Done() const {
  if (!ParallelCompile()) return true;
  GLint done = 0;
  glGetProgramiv(program_, kCompletionStatus, &done);
  return done != 0;
}

GLuint PendingProgram::Finish() {
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    // Only a failure asks for the shaders' status: it is the link that tells whether all is well.
    std::string log;
    for (GLuint shader : {vertex_, fragment_}) {
      GLint compiled = 0;
      glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
      if (!compiled)
        log += (shader == vertex_ ? "vertex shader: " : "fragment shader: ") +
               InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
    }
    if (log.empty()) log = InfoLog(program_, glGetProgramiv, glGetProgramInfoLog);
    throw std::runtime_error(name_ + " program: " + log);
  }
  glDetachShader(program_, vertex_);
  glDetachShader(program_, fragment_);
  GLuint program = program_;
  program_ = 0;
  return program;
}

}  // namespace kg::render
