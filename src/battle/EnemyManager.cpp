#include "battle/EnemyManager.h"

namespace kg {

Ref<EnemyManager> EnemyManager::instance;

}  // namespace kg
