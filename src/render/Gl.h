// The one GL header of the renderer: OpenGL ES 3.0, which is also WebGL2. Only src/render includes it.
#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace kg::render {

// Compiles and links a GLSL ES 3.00 program; throws std::runtime_error with the driver's log.
GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, const std::string& name);

}  // namespace kg::render
