// What the interface lays over the battle, following it on the screen: a badge with each hero's level
// (1 for a new hero) on the deck in front of it, in its level's colour; a coin or diamond flying from
// where a pickup was collected to its counter, landing as it pays; a merged hero's "LEVEL N" rising
// over it. Listens to the game's events; badges follow their heroes after every update. Where nothing
// watches the interface (headless play without a script) it shows none of them.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/widgets/Widgets.h"

namespace kg {

class Camera;
class Player;

class WorldMarks : public Behaviour {
 public:
  static constexpr float kFlightSeconds = 0.3f;  // as long as a pickup's own flight, which pays at its end

  Ref<GameObject> layer;          // full-canvas, under the windows: badges and flights go here
  Ref<RectTransform> coinTarget;  // the coin counter's icon
  Ref<RectTransform> diamondTarget;
  std::string coinPicture, diamondPicture, badgePicture;
  Color titleColour = Color::White();  // of "LEVEL N"
  float badgeTextSize = 40;

  void Awake() override;
  void LateUpdate() override;

  // The canvas point where a world point is drawn (the main camera's screen pixels in canvas units);
  // the middle of the canvas without a camera.
  static Vector2 OnCanvas(Vector3 world);

 private:
  void Fly(Vector3 from, bool isCoin);
  void ShowLevel(int slot, int level);
  // All that a world point's place on the canvas is made of but the point: the camera, its pose (by
  // its version), its lens, the screen.
  struct View {
    const Camera* camera = nullptr;
    uint64_t pose = 0;
    float fieldOfView = 0;
    int width = 0, height = 0;
    bool operator==(const View&) const = default;
  };
  static View CurrentView();
  struct Badge {
    Ref<Player> hero;
    Ref<GameObject> badge;
    Ref<RectTransform> rect;  // the badge's
    // Where it was last placed, and what from: a hero standing under a still camera keeps its place.
    Vector3 at;
    View view;
    Vector2 onCanvas;
  };
  std::vector<Badge> badges_;
  bool watched_ = true;  // something watches the interface (Engine::Watched)
};

}  // namespace kg
