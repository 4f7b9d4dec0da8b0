/*
 * Each step of the result window schedules the next: OnEnable delays ShowButton by a second, and
 * ClosePopup delays DesableWindow, which ends in UiScript::OnRestart. The opening and closing
 * fades share the backdrop colour saved at the first opening. UiScript::instance must be set
 * before the window is enabled.
 */
#include "ui/WinFailPopup.h"

#include "core/DataBase.h"
#include "core/RunRules.h"
#include "platform/engine/Engine.h"
#include "platform/services/Analytics.h"
#include "platform/widgets/WidgetTweens.h"
#include "ui/UiScript.h"

namespace kg {

namespace {
Button& ButtonOf(const Ref<GameObject>& object) {
  auto* b = object->GetComponent<Button>();
  if (!b) throw MissingReference("the popup's button object has no Button");
  return *b;
}
}  // namespace

void WinFailPopup::OnEnable() {
  UiScript& ui = *UiScript::instance;
  ui.FinalDiamands->SetActive(true);
  ui.Improvements->SetActive(false);
  button->SetActive(false);
  ButtonOf(button).interactable = false;
  Invoke("ShowButton", 1.f, [this] { ShowButton(); });
  animator->Play("In", 0);
  // Black stands for "not saved yet". Later openings reuse the saved colour, because the closing
  // fade takes the picture to alpha 0 and reading it again would lose the real alpha.
  if (saveFadeColor == Color::Black()) saveFadeColor = fade->color;
  fade->color = saveFadeColor.WithAlpha(0);
  WidgetTweens::ImageColor(fade.Get(), saveFadeColor, 0.3f);
  fade->enabled = true;
}

void WinFailPopup::ShowButton() {
  button->SetLocalScale(Vector3::One() * 0.5f);
  Ref<GameObject> target = button;
  Tweens::Scale(button.Get(), Vector3::One(), 0.3f).SetUnscaled().SetEase(Ease::OutBack).OnComplete([target] {
    ButtonOf(target).interactable = true;
  });
  button->SetActive(true);
  Engine::Current().haptics().Medium();
}

void WinFailPopup::ClosePopup() {
  UiScript& ui = *UiScript::instance;
  ui.SettPause(false);
  ui.FinalDiamands->SetActive(false);
  animator->Play("Out", 0);
  button->SetActive(false);
  WidgetTweens::ImageColor(fade.Get(), saveFadeColor.WithAlpha(0), 0.5f);
  // The delay equals the backdrop's fade above, so change both together or the window vanishes
  // mid-fade.
  Invoke("DesableWindow", 0.5f, [this] { DesableWindow(); });
}

void WinFailPopup::DesableWindow() {
  gameObject()->SetActive(false);
  // Counted and reported before OnRestart, which leads to the scene's reload.
  int replays = RunRules::CountReplay(DataBase::PlayerState());
  AnalyticsManager::CustomEvent("replay_game", {{"count", replays}}, false);
  UiScript::instance->OnRestart();
}

void WinFailPopup::Update() {
  materialTime += Time::UnscaledDeltaTime();
  fade->material.SetFloat("_TimeUnscaled", materialTime);
}

void FailPopup::OnEnable() {
  bg_image->material.color = startColor_bg;
  WidgetTweens::MaterialColor(bg_image.Get(), finishColor_bg, 0.5f);
}

}  // namespace kg
