#include "ui/UserInformer.h"

#include "core/DataBase.h"
#include "core/GameEvents.h"
#include "core/RunRules.h"
#include "platform/engine/Statics.h"
#include "platform/widgets/WidgetTweens.h"
#include "progress/GameManager.h"
#include "ui/UiScript.h"

namespace kg {

Ref<UserInformer> UserInformer::instance;
const Statics::OnResetInstance resetUserInformer{"UserInformer::instance", UserInformer::instance};

void UserInformer::Awake() {
  instance = this;
  GameEvents::OnEnemyDied.AddListener(this, [this](Vector3) { AddCountDie(); });
}

int UserInformer::Goal() const {
  const auto& goals = GameManager::instance->ImprovementsList;
  int i = DataBase::PlayerState().Improvements;
  // Past the end of the list the last goal is used again: with three goals, index 5 gives the
  // third. An empty list makes at() throw.
  return goals.at(i < static_cast<int>(goals.size()) ? static_cast<size_t>(i) : goals.size() - 1);
}

void UserInformer::AddCountDie() {
  // A death after the run was lost (the explosion that killed the last hero) counts toward no card.
  if (!GameManager::instance->IsGame()) return;
  float goal = static_cast<float>(Goal());
  if (counter_die < goal) {
    counter_die += 1;
  } else {
    counter_die = 0;
    UiScript::instance->ShowImprove();
    RunRules::CountCardChoice(DataBase::PlayerState());
  }
  // The fill is against the goal the count was made for, so the kill that opens the panel empties it.
  progress_txt->fillAmount = counter_die / goal;
  progress_bg->fillAmount = counter_die / goal;
  color_tween.Kill();
  progress_txt->color = color_start;
  color_tween = WidgetTweens::ImageColor(progress_txt.Get(), color_finish, 0.5f);
}

void UserInformer::UpdateProgress(UpgradeType type, float val) {
  for (UserInformerProgress& p : progresses)
    if (p.type == type) {
      p.progress->fillAmount = val;
      return;
    }
}

}  // namespace kg
