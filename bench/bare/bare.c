// The bare emscripten page the web benchmarks measure the game against: a GLFW window with a WebGL2
// context that clears the screen every animation frame and tells the page when the first frame is
// drawn, as the game's page does. Built by bench/web_pages.mjs with emcc.
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>
#include <emscripten/emscripten.h>

static GLFWwindow* window;
static int frames;

static void Frame(void) {
  glClearColor(0.08f, 0.13f, 0.16f, 1.f);
  glClear(GL_COLOR_BUFFER_BIT);
  if (frames++ == 0) EM_ASM(Module.onFirstFrame && Module.onFirstFrame());
}

int main(void) {
  if (!glfwInit()) return 1;
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  window = glfwCreateWindow(360, 640, "bare", NULL, NULL);
  if (!window) return 1;
  glfwMakeContextCurrent(window);
  emscripten_set_main_loop(Frame, 0, 0);
  return 0;
}
