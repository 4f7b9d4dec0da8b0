// WaveBanner: the banner of a cleared wave. Each time it shows it names the wave that comes next (the
// bonus wave by that name) and works out the wave's coin bonus; then, on unscaled time (so also while
// the game is slowed or paused), it sends the bonus to the coin counter as a stream of flying coins,
// one piece at most every 0.02 s, each piece paid through the income factor when it lands. A loss
// ends the stream; pieces still flying pay nothing.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/widgets/Widgets.h"

namespace kg {

class WaveBanner : public Behaviour {
 public:
  Ref<Text> title;
  Ref<Text> bonus;
  Ref<Image> image;             // the coin picture copied for each flying coin
  Ref<GameObject> targetCoins;  // where the flying coins go
  float timeCoin = 0;
  int cntCoin = 0;
  float coins = 0;

  // The size of the next piece of a bonus of which `coins` are left: the last may be a fraction.
  static float PieceSize(float coins);

  void OnEnable() override;
  void Update() override;

 private:
  void SendPiece(float value);
};

}  // namespace kg
