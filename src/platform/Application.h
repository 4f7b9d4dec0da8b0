// The app as the game sees it: product name, version, persistent data folder, quitting, and the
// pause state that the host reports (a phone leaving the foreground, a window minimised).
#pragma once

#include <string>

namespace kg {

struct AppInfo {
  std::string productName = "Keelguard";
  std::string version;
  std::string persistentDataPath;
};

namespace Application {
const std::string& ProductName();
const std::string& Version();
const std::string& PersistentDataPath();
// Ends the app at the end of this frame; every behaviour is disabled and destroyed on the way out.
void Quit();
}  // namespace Application

}  // namespace kg
