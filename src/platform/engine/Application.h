// The app as the game sees it: product name, version, persistent data folder, whether this start
// restores an app the system ended, quitting, and the pause state that the host reports (a phone
// leaving the foreground, a window minimised).
#pragma once

#include <string>

namespace kg {

struct AppInfo {
  std::string productName = "Keelguard";
  std::string version;
  std::string persistentDataPath;
  // This start brings back an app that the system ended by itself, not the player (a phone's browser
  // discarding a background tab and reloading it when the player returns).
  bool restored = false;
};

namespace Application {
const std::string& ProductName();
const std::string& Version();
const std::string& PersistentDataPath();
bool WasRestored();  // see AppInfo::restored
// Ends the app at the end of this frame; every behaviour is disabled and destroyed on the way out.
void Quit();
}  // namespace Application

}  // namespace kg
