// A test host running the real app: the build's scenes and content, booted from the first scene.
#pragma once

#include "TestHost.h"
#include "app/Content.h"
#include "app/Scenes.h"

namespace kg::test {

class GameHost : public TestHost {
 public:
  explicit GameHost(std::filesystem::path folder = {}, bool watched = true)
      : TestHost(std::move(folder), watched), content_(Content::Load(Content::DefaultFolder())) {}
  // Registers the scenes and loads the first one; the level scene follows at the end of frame 1.
  void Boot() {
    RegisterScenes(engine(), content_);
    engine().Boot(kLoadingScene);
  }
  // Closes the app as a phone would (the record is saved) and starts a new process on the same folders.
  void RestartApp() {
    engine().Quit();
    Tick();
    Restart();
    Boot();
  }
  // The system ends the app in the background as a phone's browser discards a hidden tab: paused (the
  // record is saved), then gone without quitting; the player's return restores it in a new process.
  void DiscardAndRestore() {
    engine().SetPaused(true);
    Restart(true);
    Boot();
  }
  const Content& content() const { return content_; }

 private:
  Content content_;
};

// A host already in its first game: booted, the level scene up and the game started.
struct StartedGame : GameHost {
  StartedGame() {
    Boot();
    Tick(2);
  }
};

}  // namespace kg::test
