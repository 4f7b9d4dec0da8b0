// UiScript: the level scene's screen flow controller. It holds the top-level interface elements,
// shows and hides them with short pop and slide tweens (unscaled time), starts the game before the first
// frame, owns the game speed ("gameSpeed" in the save store) and the global time scale, keeps the wave
// label, places floating texts for the game's hits and kills (where anything watches the interface),
// and runs the restart that reloads the scene. Operations without a caller in code are bound to
// buttons by the scene (src/ui/LevelUi.cpp) or to developer keys (src/app/DeveloperKeys.cpp).
#pragma once

#include <functional>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Presentation.h"
#include "platform/engine/Template.h"
#include "platform/widgets/Widgets.h"
#include "ui/FlyText.h"

namespace kg {

class ProgressBar;

class UiScript : public Behaviour {
 public:
  static Ref<UiScript> instance;

  // ---- set in the scene ----
  Ref<GameObject> SettingsBtn;
  Ref<GameObject> SettingsPopup;
  Ref<GameObject> WinPopup;
  Ref<GameObject> FailPopup;
  Ref<GameObject> RefreshBtn;
  Ref<GameObject> Informer;
  Ref<GameObject> InformerTapToPlay;
  Ref<GameObject> GameProgress;
  Ref<RectTransform> ShopBnt;
  Ref<GameObject> ShopWindow;
  Ref<GameObject> BonusText;
  Ref<GameObject> StarBuyPopup;
  Ref<GameObject> ProgressBar;  // carries a ProgressBar
  Ref<Text> textStars;
  Ref<GameObject> StarPopup;
  Ref<Animator> FadeAnimator;
  Ref<GameObject> PanelSkinProgress;
  Ref<GameObject> panelControl;
  Ref<GameObject> Improvements;
  Ref<GameObject> StartStuff;
  Ref<GameObject> UpdateInformer;  // carries an UpdateInformer
  Ref<GameObject> FinalDiamands;
  Ref<GameObject> FlyTextContainer;
  Template FlyText;  // a copy carries a FlyText
  Ref<GameObject> waveBanner;
  Ref<Image> speedImage;
  std::string sppedX1;
  std::string sppedX2;
  Ref<Text> Level_number;

  // ---- lifecycle ----
  // Registers the instance and listens to the game's events: hits and kills show floating texts,
  // waves set the label and the banner, a loss opens the fail popup a frame later, a win the win
  // popup, a bought upgrade its notice.
  void Awake() override;
  void Start() override;

  // ---- screens ----
  void ShowGameUi(bool hideMenuUi);
  // Back to the running game from the menu or a window: the menu leaves, the build panel shows and
  // the stored speed runs again. Bound to "TAP TO PLAY" and to the settings' close button, so that no
  // close leaves the player without the build panel. (A game always runs in the level scene but for a
  // won or lost one, whose popup starts the next.)
  void ResumeGame();
  void HideGameUi();
  void ShowMenuUi(bool hideGameUi);
  void HideMenuUi();
  void ShowBonusMenu();
  void ShowResetBtn();
  void ShowInformer();
  void HideInformer();
  void SettingsPopupOn();
  void ShowShop();
  void ShowWin();
  void ShowFail();
  void OnRestart();
  void FadeIn();
  void FadeOut();

  // ---- game screen ----
  void UpdateWaveNum(bool isBonus);
  void WaveNumBack();
  void ShowWaveBanner();
  void AddFlyText(Vector3 pos, const std::string& str, Color color, float delay);
  // A word rising over the battle, larger and without a number's icon: a merged hero's "LEVEL N".
  void AddFlyTitle(Vector3 pos, const std::string& str, Color color);
  void ShowImprove();
  void HideImprove();
  void ShowStartStuff();
  void HideStartStuff();
  void ShowUpdateInformer(int i);
  void ShowProgressSkin();
  void SetProgress(float val);
  void ShowStarPopup(int cnt);
  void ShowStarBuyPopup();

  // ---- speed, pause, windows ----
  void SpeedUp();
  void SettPause(bool pause);
  void SettOff(GameObject* window);
  void SettOffPauseOff(GameObject* window);
  void OnCheat1();
  void OnCheat2();

  // ---- advert hooks (the game shows no adverts) ----
  void ShowAds(const std::function<void()>& onComplete, bool isReward);
  void OnShowInterstitial();
  void OnGetSkin();
  void OnNextLevel() {}
  void OnBuyPopup() {}

  // The stored game speed, 1 or 2; what cannot be read as either reads as 1 (the app's start replaces
  // such a value, so only a store damaged since then is read so).
  static float StoredSpeed();

  // Pop in over `duration` (from half size, ease-out-back) and pop out (to half size in 0.1 s, then hidden).
  static void PopIn(GameObject* element, float duration);
  static void PopOut(GameObject* element);

 private:
  void SetSpeedIcon(bool doubleSpeed);
  kg::FlyText& PlaceFlyText(Vector3 pos, const std::string& str, Color color, float delay);
  // Every floating text made, shown or spare, in the order they were last shown.
  std::vector<Ref<kg::FlyText>> flyTexts_;
  std::vector<kg::FlyText::Box> flyBoxes_;  // the shown ones' boxes, kept for the next number's placing
  bool flyTextsShown_ = true;               // something watches the interface (Engine::Watched)
  std::function<void()> adCallback_;
  Ref<kg::ProgressBar> progressBar_;  // the component on ProgressBar, found once
};

}  // namespace kg
