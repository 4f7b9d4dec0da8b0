// A build tool of the browser build: reads and checks content/*.json as a native start does and saves
// the content in its packed form (app/ContentPacked.cpp), so that the page starts without the JSON
// reader and the checks. Content that a native start would refuse fails the build with the same error
// line. Run under node by cmake/WebPage.cmake.
//
// usage: kg_content_bake CONTENT_DIR OUT_FILE
#include <cstdio>
#include <exception>

#include "app/Content.h"
#include "platform/stores/Files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kg_content_bake CONTENT_DIR OUT_FILE\n");
    return 2;
  }
  try {
    kg::files::WriteAtomic(argv[2], kg::Content::Load(argv[1]).Pack());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    return 1;
  }
  return 0;
}
