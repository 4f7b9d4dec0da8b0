#include "ui/FlyText.h"

#include "platform/Time.h"
#include "platform/Tween.h"

namespace kg {

void FlyText::Init(const std::string& str, Color color, float delay) {
  text->text = str;
  text->color = color;
  text->gameObject()->SetActive(false);
  Invoke("loopDelay", delay, [this] { loopDelay(); });
  // The delay is the only sign of the kind of number: coins come late, damage at once.
  icon->sprite = delay != 0 ? coins : damage;
}

void FlyText::loopDelay() {
  text->gameObject()->SetActive(true);
  gameObject()->SetLocalScale(Vector3::One() * 1.3f);
  scale_tween = Tweens::Scale(gameObject(), Vector3::One(), 0.3f);
}

void FlyText::Update() {
  float dt = Time::DeltaTime();
  rect->anchoredPosition.y -= 50.f * dt;  // canvas y grows downwards: this rises on screen
  time -= dt;
  if (time <= 0) {
    scale_tween.Kill();
    Destroy(gameObject());
  }
}

void UpdateInformer::ShowInformer(int i) {
  auto at = static_cast<size_t>(i);
  icon->sprite = icons.at(at);
  bg->color = bg_colors.at(at);
  txt_label->text = txt_labels.at(at);
}

}  // namespace kg
