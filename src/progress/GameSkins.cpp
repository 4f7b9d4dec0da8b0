// GameManager's skins: selecting a skin and granting the next one for free.
#include "progress/DataBase.h"
#include "progress/GameManager.h"

namespace kg {

void GameManager::SetSkin(int id) { DataBase::PlayerState().item = id; }

void GameManager::GetNewSkin() {
  PlayerState& state = DataBase::PlayerState();
  for (size_t i = 0; i < state.ShopItems.size(); ++i)
    if (!state.ShopItems[i].isBuy) {
      state.ShopItems[i].isBuy = true;
      state.item = static_cast<int>(i);
      return;
    }
}

}  // namespace kg
