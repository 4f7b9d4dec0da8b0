#include "ui/FirstGameHints.h"

#include <algorithm>
#include <cmath>

#include "core/DataBase.h"
#include "platform/data/Format.h"
#include "platform/engine/Engine.h"
#include "progress/GameManager.h"
#include "ui/ButtonControl.h"

namespace kg {

void FirstGameHints::Forget() {
  Preferences& prefs = Engine::Current().preferences();
  prefs.DeleteKey(kKey);
  for (const char* key : kStepKeys) prefs.DeleteKey(key);
  prefs.Save();
}

void FirstGameHints::Awake() {
  Preferences& prefs = Engine::Current().preferences();
  if (prefs.HasKey(kKey)) return;
  // Decided once, at the first scene that has hints: a record that has started a game before belongs to
  // a player who needs none.
  prefs.SetInt(kKey, DataBase::PlayerState().isFirstGame ? 0 : 1);
  prefs.Save();
}

void FirstGameHints::Start() {
  possible_.assign(steps.size(), false);
  for (size_t i = 0; i < steps.size(); ++i) {
    auto* button = steps[i].button->gameObject()->GetComponent<Button>();
    if (!button) continue;
    // After the button's own listener: the purchase is made, the hint is over.
    button->AddListener([self = Ref<FirstGameHints>(this), i] {
      if (!self || !self->possible_[i]) return;
      Preferences& prefs = Engine::Current().preferences();
      prefs.SetInt(self->steps[i].key, 1);
      prefs.Save();
      if (self->showing_ == static_cast<int>(i)) self->Show(-1);
    });
  }
}

void FirstGameHints::Update() {
  // Hints that are over stay over until the next scene decides afresh (nothing in this one sets the
  // key again), so an update after that has nothing to look at: most frames of most players.
  if (over_) return;
  Preferences& prefs = Engine::Current().preferences();
  if (prefs.GetInt(kKey) != 1) {
    over_ = true;
    return Show(-1);
  }
  if (!GameManager::instance->IsGame()) {
    // The first run is over, and the hints with it.
    prefs.SetInt(kKey, 0);
    prefs.Save();
    over_ = true;
    return Show(-1);
  }
  int next = -1, waiting = -1;
  for (size_t i = 0; i < steps.size(); ++i) {
    possible_[i] = steps[i].button->IsPossible();
    if (prefs.HasKey(steps[i].key)) continue;
    if (next < 0 && possible_[i]) next = static_cast<int>(i);
    if (waiting < 0 && !possible_[i] && steps[i].button->IsAvailable()) waiting = static_cast<int>(i);
  }
  // Nothing over a window, a paused game or the menu.
  if (Time::TimeScale() == 0 || !panel->ActiveInHierarchy()) next = waiting = -1;
  if (next >= 0) return Show(next);
  Show(waiting, true);
}

void FirstGameHints::Show(int step, bool goal) {
  showing_ = step;
  goal_ = step >= 0 && goal;
  hand->gameObject()->SetActive(step >= 0 && !goal);
  caption->gameObject()->SetActive(step >= 0);
  if (step < 0) return;
  const Step& s = steps[static_cast<size_t>(step)];
  captionText->text = goal ? Format(s.goal, s.button->cost) : s.text;
  // The hand's finger on the button's picture, the words above the panel, over the button as far as
  // the canvas's edges allow.
  Rect target = s.button->gameObject()->GetComponent<RectTransform>()->CanvasRect();
  Rect top = panel->GetComponent<RectTransform>()->CanvasRect();
  hand->anchoredPosition = {target.Center().x, target.y + target.height * 0.28f};
  float pulse = 1.f + 0.1f * std::sin(6.f * Time::UnscaledTime());
  hand->gameObject()->SetLocalScale({pulse, pulse, 1});
  float half = caption->sizeDelta.x / 2, width = Canvas::Size().x;
  caption->anchoredPosition = {std::clamp(target.Center().x, half + captionGap, width - half - captionGap),
                               top.y - captionGap - caption->sizeDelta.y / 2};
}

}  // namespace kg
