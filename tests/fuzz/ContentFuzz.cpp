// Fuzz target of the content loader: the first byte picks one of the content files, the rest replaces
// its text. The loader either refuses it with a ContentError or accepts it; accepted content is
// played for a while, and an error line there is a failure: content that passes the checks must play.
#include <cstdio>
#include <cstdlib>

#include "FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kg;
  if (size == 0) return 0;
  static const Content::Texts shipped = [] {
    Content::Texts texts;
    for (const char* name : Content::kFiles) texts[name] = *files::ReadText(Content::DefaultFolder() / name);
    return texts;
  }();
  Content::Texts texts = shipped;
  const char* file = Content::kFiles[data[0] % Content::kFiles.size()];
  texts[file] = std::string(reinterpret_cast<const char*>(data + 1), size - 1);
  Content content;
  try {
    content = Content::FromTexts(texts);
  } catch (const ContentError&) {
    return 0;  // refused with an error naming the file: as it should be
  }
  if (std::string error = fuzz::PlayBriefly(content, nullptr, 300); !error.empty()) {
    std::fprintf(stderr, "content fuzz: accepted content fails in play: %s\n", error.c_str());
    std::abort();
  }
  return 0;
}
