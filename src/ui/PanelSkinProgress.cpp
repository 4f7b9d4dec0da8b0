/*
 * Draws the skin progress each time the panel is enabled; OnOk clears the full counter before it
 * asks for the skin, and closes the panel either way.
 */
#include "ui/PanelSkinProgress.h"

#include "core/DataBase.h"
#include "progress/GameManager.h"

namespace kg {

void PanelSkinProgress::OnEnable() { Init(DataBase::PlayerState().progressSkin); }

void PanelSkinProgress::Init(int progress) {
  // At 30 the cover fills 0.7.
  imageProgress->fillAmount = 1.f - static_cast<float>(progress) / 100.f;
  textProgress->text = std::to_string(progress) + "%";
}

void PanelSkinProgress::OnOk() {
  PlayerState& state = DataBase::PlayerState();
  if (state.progressSkin >= 100) {
    state.progressSkin = 0;
    GameManager::instance->GetNewSkin();
  }
  gameObject()->SetActive(false);
}

}  // namespace kg
