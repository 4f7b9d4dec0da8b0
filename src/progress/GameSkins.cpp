// GameManager's skins: selecting a skin and granting the next one for free.
#include "core/DataBase.h"
#include "core/RunRules.h"
#include "progress/GameManager.h"

namespace kg {

void GameManager::SetSkin(int id) { DataBase::PlayerState().item = id; }

void GameManager::GetNewSkin() { RunRules::GrantNextSkin(DataBase::PlayerState()); }

}  // namespace kg
