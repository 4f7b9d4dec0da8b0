/*
 * Copies the last loss from the game manager into the popup's labels, so lastLoss must be filled
 * before the popup opens.
 */
#include "ui/RunSummary.h"

#include "progress/GameManager.h"

namespace kg {

void RunSummary::OnEnable() {
  const GameManager::LossSummary& loss = GameManager::instance->lastLoss;
  reason->text = loss.left ? kLeft : kFell;
  wavesCleared->text = std::to_string(loss.wavesCleared);
  bestWave->text = std::to_string(loss.bestWave);
  diamonds->text = "+" + std::to_string(loss.diamonds);
}

}  // namespace kg
