// UiScript, in sections: start and developer keys; screens; game screen; speed, pause and windows;
// advert hooks.
#include "ui/UiScript.h"

#include <vector>

#include "core/DataBase.h"
#include "core/GameEvents.h"
#include "platform/data/Format.h"
#include "platform/data/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Statics.h"
#include "platform/engine/Tween.h"
#include "platform/widgets/WidgetTweens.h"
#include "progress/GameManager.h"
#include "ui/FlyText.h"
#include "ui/GameProgress.h"
#include "ui/SettingsPopup.h"
#include "ui/WorldMarks.h"
#include "world/Util.h"

namespace kg {

// Set in Awake and reached from other panels' callbacks, such as the pausing ones, without a wired
// reference.
Ref<UiScript> UiScript::instance;
const Statics::OnResetInstance resetUiScript{"UiScript::instance", UiScript::instance};

namespace {
void Show(const Ref<GameObject>& element) { element->SetActive(true); }
void Hide(const Ref<GameObject>& element) { element->SetActive(false); }
constexpr Color kCoinYellow{1.f, 0.92156863f, 0.015686275f, 1.f};
}  // namespace

// ---- Start and developer keys --------------------------------------------------------------------

void UiScript::Awake() {
  // The listeners are added here and not in Start, because Start begins the game through
  // ShowGameUi and an event raised there must already find them.
  instance = this;
  flyTextsShown_ = Engine::Current().Watched();  // unwatched, a hit's number is not even written
  GameEvents::OnHit.AddListener(this, [this](Vector3 at, float damage, HitOn on) {
    // Hits on obstacles show no number. The others float above the point of the hit, 2 units up
    // for a hero and 1 for the rest.
    if (on == HitOn::obstacle || !flyTextsShown_) return;
    AddFlyText(at + Vector3{0, on == HitOn::hero ? 2.f : 1.f, 0}, NumberFormat::N1(damage), Color::Red(), 0);
  });
  GameEvents::OnEnemyKilled.AddListener(this, [this](Vector3 at, float coins) {
    if (flyTextsShown_) AddFlyText(at, NumberFormat::F1(coins), kCoinYellow, 0.3f);
  });
  GameEvents::OnWaveStarted.AddListener(this, [this](int, bool isBonus) { UpdateWaveNum(isBonus); });
  GameEvents::OnWaveEnded.AddListener(this, [this] { ShowWaveBanner(); });
  GameEvents::OnWindBack.AddListener(this, [this] { WaveNumBack(); });
  // The fail screen opens on a later frame, after the work of the frame that lost.
  GameEvents::OnLoss.AddListener(this, [this] {
    // A card choice the same frame opened is gone with the run: no panel shows under the loss.
    Improvements->SetActive(false);
    Util::DelayCall(this, 0, [this] { ShowFail(); });
  });
  GameEvents::OnWin.AddListener(this, [this] { ShowWin(); });
  GameEvents::OnUpgradeBought.AddListener(this,
                                          [this](UpgradeType type) { ShowUpdateInformer(static_cast<int>(type)); });
}

void UiScript::Start() {
  // Hides the menu and starts a game, so the scene opens straight into play.
  ShowGameUi(true);
  Preferences& prefs = Engine::Current().preferences();
  if (prefs.HasKey("show_ps")) {
    // The flag works once: it is deleted and saved before the panel opens, so closing the app
    // while the panel shows does not bring it back at the next start.
    prefs.DeleteKey("show_ps");
    prefs.Save();
    ShowProgressSkin();
  }
  // The switches follow the stored settings from the start, not only once a settings switch was
  // shown, so that vibration, music or sound switched off stays off after a restart or a reset.
  Haptics& haptics = Engine::Current().haptics();
  haptics.SetEnabled(DataBase::PlayerState().vibration);
  ApplySoundSwitches();
  // The argument takes in inactive children as well, since many windows are still hidden at this
  // point. Buttons created after this loop do not get the listener from it.
  for (Button* button : gameObject()->GetComponentsInChildren<Button>(true))
    button->AddListener([] {
      Engine::Current().haptics().Medium();
      GameEvents::OnButtonTap.Invoke();
    });
  UpdateWaveNum(false);
  // An exact comparison is enough, because StoredSpeed returns either 1 or 2 and nothing between.
  bool normal = StoredSpeed() == 1.f;
  SetSpeedIcon(!normal);
  Time::SetTimeScale(normal ? 1.f : 2.f);
}

// ---- Screens -------------------------------------------------------------------------------------

// The interface's own motion runs on unscaled time: the menu comes in over a paused game too.
void UiScript::PopIn(GameObject* element, float duration) {
  // Shrunk before it is activated, so that it is not seen at full size first.
  element->SetLocalScale(Vector3::One() * 0.5f);
  Tweens::Scale(element, Vector3::One(), duration).SetEase(Ease::OutBack).SetUnscaled();
  element->SetActive(true);
}

void UiScript::PopOut(GameObject* element) {
  // The callback holds a Ref and tests it, because the element may be destroyed during the 0.1 s
  // of the tween, for example by a scene change.
  Ref<GameObject> target = element;
  Tweens::Scale(element, Vector3::One() * 0.5f, 0.1f).SetUnscaled().OnComplete([target] {
    if (target) target->SetActive(false);
  });
}

// Windows that close back to the menu pass false, which leaves the refresh button as it is; true
// also removes it. The progress bar and the control panel go in both cases, and ResumeGame shows
// them again.
void UiScript::ShowMenuUi(bool hideGameUi) {
  PopIn(SettingsBtn.Get(), 0.3f);
  PopIn(Informer.Get(), 0.3f);
  PopIn(GameProgress.Get(), 0.2f);
  RectTransform& shop = *ShopBnt;
  // The same x that HideMenuUi slides the button to, so that it comes in along the path it left
  // by.
  shop.anchoredPosition.x = -130;
  WidgetTweens::AnchorPosX(&shop, 90, 0.3f).SetEase(Ease::OutBack).SetUnscaled();
  shop.gameObject()->SetActive(true);
  Hide(ProgressBar);
  Hide(panelControl);
  if (hideGameUi) HideGameUi();
}

void UiScript::HideMenuUi() {
  PopOut(SettingsBtn.Get());
  Hide(Informer);
  PopOut(GameProgress.Get());
  Ref<GameObject> shop = ShopBnt->gameObject();
  WidgetTweens::AnchorPosX(ShopBnt.Get(), -130, 0.1f).SetUnscaled().OnComplete([shop] {
    if (shop) shop->SetActive(false);
  });
}

// Calls StartGame each time, so it is not the way back from the menu to a game in progress;
// ResumeGame is, as it only restores the screen and the time scale.
void UiScript::ShowGameUi(bool hideMenuUi) {
  if (hideMenuUi) HideMenuUi();
  GameManager::instance->StartGame();
  Hide(BonusText);
  Show(panelControl);
}

void UiScript::ResumeGame() {
  HideMenuUi();
  Show(panelControl);
  Show(ProgressBar);
  SettPause(false);
}

void UiScript::HideGameUi() {
  PopOut(RefreshBtn.Get());
  Hide(ProgressBar);
}

// Shows part of the menu only: the shop button is not brought in, and the bonus text stands in
// place of the game progress.
void UiScript::ShowBonusMenu() {
  PopIn(SettingsBtn.Get(), 0.3f);
  PopIn(Informer.Get(), 0.3f);
  Show(BonusText);
  Hide(GameProgress);
  HideGameUi();
}

void UiScript::ShowResetBtn() { PopIn(RefreshBtn.Get(), 0.3f); }

void UiScript::ShowInformer() {
  Show(InformerTapToPlay);
  ShowResetBtn();
}

void UiScript::HideInformer() { Hide(InformerTapToPlay); }

void UiScript::SettingsPopupOn() {
  Show(SettingsPopup);
  HideMenuUi();
}

void UiScript::ShowShop() {
  Show(ShopWindow);
  HideMenuUi();
}

// The popup event carries the outcome: true here for a win, false from ShowFail for a loss.
void UiScript::ShowWin() {
  Show(WinPopup);
  HideGameUi();
  GameEvents::OnPopup.Invoke(true);
}

void UiScript::ShowFail() {
  Show(FailPopup);
  HideGameUi();
  GameEvents::OnPopup.Invoke(false);
}

// The calls do not stand in the order they take effect: the fade starts at once, the advert hook
// runs after 0.3 s and the active scene is loaded again after 0.5 s.
void UiScript::OnRestart() {
  HideGameUi();
  Util::DelayCall(this, 0.5f, [] { SceneManager::LoadScene(SceneManager::ActiveSceneBuildIndex()); });
  instance->FadeOut();
  Util::DelayCall(this, 0.3f, [self = RefTo(this)] { self->OnShowInterstitial(); });
}

void UiScript::FadeIn() { FadeAnimator->Play("FadeIn", 0); }
void UiScript::FadeOut() { FadeAnimator->Play("FadeOut", 0); }

// ---- Game screen ---------------------------------------------------------------------------------

void UiScript::UpdateWaveNum(bool isBonus) {
  Level_number->text = isBonus ? "Bonus" : std::to_string(DataBase::PlayerState().indexGroup);
}

void UiScript::WaveNumBack() {
  int back = GameManager::instance->WaveResetLose;
  int start = DataBase::PlayerState().indexGroup + back;
  Level_number->text = std::to_string(start);
  // Each delayed call carries its own number, worked out now, so a later change of the record does
  // not disturb the countdown. The label is held by Ref for the same delay.
  Ref<Text> label = Level_number;
  for (int i = 0; i < back; ++i)
    Util::DelayCall(this, static_cast<float>(i) * 0.1f,
                    [label, value = start - i] { label->text = std::to_string(value); });
}

void UiScript::ShowWaveBanner() { Show(waveBanner); }

void UiScript::AddFlyText(Vector3 pos, const std::string& str, Color color, float delay) {
  if (flyTextsShown_) PlaceFlyText(pos, str, color, delay);
}

void UiScript::AddFlyTitle(Vector3 pos, const std::string& str, Color color) {
  if (!flyTextsShown_) return;
  // Placed first and enlarged afterwards, so Spread works with the footprint of an ordinary
  // number. A font size of 40 becomes 64 and a width of 200 becomes 500.
  kg::FlyText& title = PlaceFlyText(pos, str, color, 0);
  title.icon->gameObject()->SetActive(false);
  title.text->fontSize *= 1.6f;
  title.rect->sizeDelta.x *= 2.5f;  // one line
  title.time = 1.1f;                // it reads longer than a number
}

// Reuses a finished text if there is one and creates another only when all are busy, so the pool
// grows to the largest number in use at once. One pass over the list finds the first spare text
// and collects the boxes of those still showing, which the new text is then spread away from.
kg::FlyText& UiScript::PlaceFlyText(Vector3 pos, const std::string& str, Color color, float delay) {
  Vector2 at = WorldMarks::OnCanvas(pos);
  // Drops references to destroyed texts first, because the loop below dereferences every entry.
  std::erase_if(flyTexts_, [](const Ref<kg::FlyText>& t) { return !t; });
  flyBoxes_.clear();
  // The list's size stands for no spare found; min then keeps the lowest index, the longest unused
  // place in the order.
  size_t spare = flyTexts_.size();
  for (size_t i = 0; i < flyTexts_.size(); ++i) {
    const kg::FlyText& other = *flyTexts_[i];
    if (other.IsSpare())
      spare = std::min(spare, i);
    else if (other.time > 0)
      flyBoxes_.push_back(other.Footprint());
  }
  kg::FlyText* text = nullptr;
  if (spare < flyTexts_.size()) {
    // Last again, as a new one would be: drawn over the older numbers and placed after them.
    text = flyTexts_[spare].Get();
    // Moves the reused entry to the end and keeps the order of the rest: with A, B, C, D and spare
    // 1 the list becomes A, C, D, B.
    std::rotate(flyTexts_.begin() + static_cast<std::ptrdiff_t>(spare),
                flyTexts_.begin() + static_cast<std::ptrdiff_t>(spare) + 1, flyTexts_.end());
    text->gameObject()->SetAsLastSibling();
  } else {
    GameObject* copy = FlyText.Instantiate({}, Quaternion::Identity(), FlyTextContainer.Get());
    text = copy->GetComponent<kg::FlyText>();
    if (!text) throw MissingReference("UiScript: the FlyText template carries no FlyText");
    flyTexts_.emplace_back(text);
  }
  // Init comes before the placing, because the footprint handed to Spread has to be that of the
  // new string and not of the text's last use.
  text->Init(str, color, delay);
  text->rect->anchorMin = text->rect->anchorMax = {0, 0};
  text->rect->anchoredPosition = kg::FlyText::Spread(at, text->Footprint().size, flyBoxes_);
  return *text;
}

void UiScript::ShowImprove() { Show(Improvements); }

// Also lets the game run on at the stored speed, unlike the loss handler in Awake, which hides the
// same panel and leaves the time scale alone.
void UiScript::HideImprove() {
  Hide(Improvements);
  SettPause(false);
}

// Opens the offer at the first of the three upgrades that can be bought and otherwise leaves it
// untouched. It does not pause: OfferAtStart looks at whether the panel became active and pauses
// then.
void UiScript::ShowStartStuff() {
  GameManager& game = *GameManager::instance;
  for (UpgradeType type : {UpgradeType::addStartUnit, UpgradeType::addOpenSlot, UpgradeType::addMoney})
    if (game.IsUpgradeHero(type)) {
      Show(StartStuff);
      return;
    }
}

void UiScript::HideStartStuff() {
  Hide(StartStuff);
  SettPause(false);
}

void UiScript::ShowUpdateInformer(int i) {
  // Activated before it is filled, so that whatever the notice does on being enabled comes before
  // ShowInformer and cannot overwrite it.
  Show(UpdateInformer);
  auto* notice = UpdateInformer->GetComponent<kg::UpdateInformer>();
  if (!notice) throw MissingReference("UiScript: UpdateInformer carries no UpdateInformer");
  notice->ShowInformer(i);
}

void UiScript::ShowProgressSkin() { Show(PanelSkinProgress); }

void UiScript::SetProgress(float val) {
  // Set every frame of a wave: the bar's component is looked up once for each object that holds it.
  GameObject& holder = ProgressBar.Checked();
  if (!progressBar_ || progressBar_->gameObject() != &holder) {
    progressBar_ = holder.GetComponent<kg::ProgressBar>();
    if (!progressBar_) throw MissingReference("UiScript: ProgressBar carries no ProgressBar");
  }
  progressBar_->SetProgress(val);
}

void UiScript::ShowStarPopup(int cnt) {
  textStars->text = std::to_string(cnt);
  Show(StarPopup);
}

void UiScript::ShowStarBuyPopup() { Show(StarBuyPopup); }

// ---- Speed, pause and windows --------------------------------------------------------------------

float UiScript::StoredSpeed() {
  // A value other than 2 counts as 1, and so does one that cannot be loaded, so a missing or
  // damaged entry gives normal speed and callers need no check of their own.
  try {
    return Engine::Current().saveStore().LoadFloat("gameSpeed") == 2.f ? 2.f : 1.f;
  } catch (const std::exception&) {
    return 1.f;
  }
}

void UiScript::SetSpeedIcon(bool doubleSpeed) { speedImage->sprite = doubleSpeed ? sppedX2 : sppedX1; }

void UiScript::SpeedUp() {
  Debug::Log(SaveStore::FloatText(StoredSpeed()));
  // A toggle: 1 becomes 2 and 2 becomes 1. The old speed is read before the save, since
  // StoredSpeed would return the new one afterwards.
  bool wasNormal = StoredSpeed() == 1.f;
  Engine::Current().saveStore().Save("gameSpeed", wasNormal ? 2.f : 1.f);
  SetSpeedIcon(wasNormal);
  Time::SetTimeScale(wasNormal ? 2.f : 1.f);
}

// The speed is read again on resuming and not remembered from before the pause, so double speed
// survives a pause without any state kept here.
void UiScript::SettPause(bool pause) { Time::SetTimeScale(pause ? 0.f : StoredSpeed()); }

void UiScript::SettOff(GameObject* window) {
  if (!window) throw MissingReference("SettOff: window is not set");
  window->SetActive(false);
}

void UiScript::SettOffPauseOff(GameObject* window) {
  SettOff(window);
  SettPause(false);
}

void UiScript::OnCheat1() {
  GameManager& game = *GameManager::instance;
  if (!game.IsCheat) return;
  game.AddMoney(100);
  game.AddDiamond(100);
}

void UiScript::OnCheat2() {
  if (!GameManager::instance->IsCheat) return;
  // From 1 or 2 the scale goes to 4, and from 4 to 1. The stored speed is not touched, so the next
  // SettPause(false) returns to it.
  Time::SetTimeScale(Time::TimeScale() < 4.f ? 4.f : 1.f);
}

// ---- Advert hooks --------------------------------------------------------------------------------

void UiScript::ShowAds(const std::function<void()>& /*onComplete*/, bool isReward) {
  if (isReward) return;
  (void)Time::GameTime();
}

void UiScript::OnShowInterstitial() {
  if (!adCallback_) adCallback_ = [] {};
  ShowAds(adCallback_, false);
}

void UiScript::OnGetSkin() {
  if (!adCallback_) adCallback_ = [] {};
  ShowAds(adCallback_, true);
}

}  // namespace kg
