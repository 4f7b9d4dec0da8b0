// A build tool of the browser build: bakes the interface's font atlas with the renderer's own code and
// saves it (render/FontFile.cpp), and the text font's measurements with the engine layer's
// (platform/widgets/TextMetricsFile.cpp), so that the page ships those instead of the fonts and never
// bakes or reads a font at start. Run under node by cmake/WebPage.cmake.
//
// usage: kg_font_bake TEXT_FONT ICON_FONT OUT_ATLAS BITS OUT_METRICS
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "render/Font.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: kg_font_bake TEXT_FONT ICON_FONT OUT_ATLAS BITS OUT_METRICS\n");
    return 2;
  }
  try {
    kg::render::FontAtlas atlas;
    atlas.Load(argv[1], argv[2]);
    atlas.Save(argv[3], std::atoi(argv[4]));
    const kg::FontMetrics metrics(argv[1]);
    if (!metrics.Loaded()) throw std::runtime_error(metrics.Problem());
    metrics.SaveBaked(argv[5]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    return 1;
  }
  return 0;
}
