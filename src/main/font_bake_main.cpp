// A build tool of the browser build: bakes the interface's font atlas with the renderer's own code and
// saves it (render/FontFile.cpp), so that the page ships the atlas instead of the fonts and never
// bakes at start. Run under node by cmake/WebPage.cmake.
//
// usage: kg_font_bake TEXT_FONT ICON_FONT OUT_FILE BITS
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "render/Font.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: kg_font_bake TEXT_FONT ICON_FONT OUT_FILE BITS\n");
    return 2;
  }
  try {
    kg::render::FontAtlas atlas;
    atlas.Load(argv[1], argv[2]);
    atlas.Save(argv[3], std::atoi(argv[4]));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    return 1;
  }
  return 0;
}
