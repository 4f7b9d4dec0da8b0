#include "ui/UserInformer.h"

#include "progress/DataBase.h"
#include "progress/GameManager.h"
#include "ui/UiScript.h"

namespace kg {

Ref<UserInformer> UserInformer::instance;

int UserInformer::Goal() const {
  const auto& goals = GameManager::instance->ImprovementsList;
  int i = DataBase::PlayerState().Improvements;
  return goals.at(i < static_cast<int>(goals.size()) ? static_cast<size_t>(i) : goals.size() - 1);
}

void UserInformer::AddCountDie() {
  float goal = static_cast<float>(Goal());
  if (counter_die < goal) {
    counter_die += 1;
  } else {
    counter_die = 0;
    UiScript::instance->ShowImprove();
    DataBase::PlayerState().Improvements += 1;
  }
}

}  // namespace kg
