// DeveloperKeys: the one table of the developer keys (the key, what it does, the action), and the
// behaviour that runs it. The table feeds the key handling here, the runner's --help and the list in
// docs/runner.md (a test holds the two to it). Keys are tools for tests and screenshots; a player
// never needs one. The handler sits on the first scene's surviving object, so it runs every frame,
// before the level scene's updates, whatever scene is up; a key whose owner (the controller, the
// screen flow, the kill meter, the level indicator, the vessel's input) is not up and running does
// nothing.
#pragma once

#include <span>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Input.h"

namespace kg {

struct DeveloperKey {
  Key key;
  const char* what;  // what it does, as --help and the docs say it
  void (*action)();
};

// Every developer key, in the order a frame handles them.
std::span<const DeveloperKey> DeveloperKeyTable();
// The table as lines of text: "  Q  clear the preferences ...".
std::string DeveloperKeyHelp();

class DeveloperKeys : public Behaviour {
 public:
  void Update() override;
};

}  // namespace kg
