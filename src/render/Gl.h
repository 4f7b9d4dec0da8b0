// The one GL header of the renderer: OpenGL ES 3.0, which is also WebGL2. Only src/render includes it.
#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace kg::render {

// A GLSL ES 3.00 program whose compile and link are started but not waited for, so that the driver can
// build it while the host goes on (browsers build programs in the background until their status or a
// uniform is asked for). Finish waits for it and gives the program, or throws std::runtime_error with
// the driver's log.
class PendingProgram {
 public:
  PendingProgram(const char* vertexSource, const char* fragmentSource, std::string name);
  ~PendingProgram();
  PendingProgram(const PendingProgram&) = delete;
  PendingProgram& operator=(const PendingProgram&) = delete;

  // Whether Finish would not wait: the driver says it is built (KHR_parallel_shader_compile), or it
  // cannot say, and then Finish is the only way to know.
  bool Done() const;
  GLuint Finish();

 private:
  GLuint vertex_ = 0, fragment_ = 0, program_ = 0;
  std::string name_;
};

}  // namespace kg::render
