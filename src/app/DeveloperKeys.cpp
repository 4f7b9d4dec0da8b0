/*
 * Maps key presses to test actions through one table, which both the per-frame handler and the
 * help text read. An action asks Running for its owner and does nothing when that is missing or
 * disabled. DeveloperKeys keeps no state of its own, so a press acts on whichever objects are up
 * in that frame.
 */
#include "app/DeveloperKeys.h"

#include <array>

#include "core/DataBase.h"
#include "platform/engine/Engine.h"
#include "progress/GameManager.h"
#include "progress/LevelManager.h"
#include "ui/GameProgress.h"
#include "ui/UiScript.h"
#include "ui/UserInformer.h"
#include "world/PlayerController.h"

namespace kg {

namespace {

// The owner of a key when it is up and running, else nothing.
template <class T>
T* Running(const Ref<T>& instance) {
  // The null test comes first, since IsActiveAndEnabled needs an object to ask.
  T* owner = instance.Get();
  return owner && owner->IsActiveAndEnabled() ? owner : nullptr;
}

void ClearPreferences() {
  Preferences& prefs = Engine::Current().preferences();
  prefs.DeleteAll();
  prefs.Save();
}

// The two halves are tested apart, so what Q does depends on which instances are running; with
// neither, nothing is cleared.
void Quit() {
  if (Running(LevelManager::instance)) {
    ClearPreferences();
    Application::Quit();
  }
  // In the level, the vessel's input answers Q too: it clears them and reloads the scene.
  if (Running(PlayerController::instance)) {
    ClearPreferences();
    SceneManager::LoadScene(SceneManager::ActiveSceneName());
  }
}

void Lose() {
  if (GameManager* game = Running(GameManager::instance)) game->Lose();
}

void Shield() {
  GameManager* game = Running(GameManager::instance);
  if (!game) return;
  // Stops at the first match in table order, so further shield cards have no effect.
  for (const CardInfo& card : game->cards)
    if (card.type == CardType::bonusShield) {
      game->ApplyBonus(card);
      return;
    }
}

// The screen flow's keys.
template <void (*Do)(UiScript&)>
void Ui() {
  // Do is a template argument, so each Ui<...> is a plain function without captured state, which
  // DeveloperKey::action can point to.
  if (UiScript* ui = Running(UiScript::instance)) Do(*ui);
}

void Riches(UiScript&) {
  GameManager& game = *GameManager::instance;
  game.AddMoney(100);
  game.AddDiamond(100);
}

void CardPanel() {
  if (Running(UserInformer::instance)) UiScript::instance->Improvements->SetActive(true);
}

template <int Step>
void Level() {
  if (GameProgress* progress = Running(GameProgress::instance)) {
    // SetLevel takes no number, so the player state has to change first.
    DataBase::PlayerState().level += Step;
    progress->SetLevel();
  }
}

constexpr std::array kTable{
    DeveloperKey{Key::Q, "clear the preferences and quit (the saved record is kept)", Quit},
    DeveloperKey{Key::S, "lose the run, as when the last hero falls", Lose},
    DeveloperKey{Key::J, "apply the first shield card of the card table", Shield},
    DeveloperKey{Key::G, "show the game screen", Ui<[](UiScript& ui) { ui.ShowGameUi(true); }>},
    DeveloperKey{Key::H, "show the menu", Ui<[](UiScript& ui) { ui.ShowMenuUi(true); }>},
    DeveloperKey{Key::W, "open the win popup", Ui<[](UiScript& ui) { ui.ShowWin(); }>},
    DeveloperKey{Key::F, "open the fail popup", Ui<[](UiScript& ui) { ui.ShowFail(); }>},
    DeveloperKey{Key::I, "open the card panel", Ui<[](UiScript& ui) { ui.ShowImprove(); }>},
    DeveloperKey{Key::T, "run at five times the speed", Ui<[](UiScript&) { Time::SetTimeScale(5); }>},
    DeveloperKey{Key::M, "add 100 coins and 100 diamonds", Ui<Riches>},
    DeveloperKey{Key::U, "open the card panel without touching the kill count", CardPanel},
    DeveloperKey{Key::L, "raise the level number by one", Level<1>},
    DeveloperKey{Key::K, "lower the level number by one", Level<-1>},
};

}  // namespace

std::span<const DeveloperKey> DeveloperKeyTable() { return kTable; }

std::string DeveloperKeyHelp() {
  std::string text;
  for (const DeveloperKey& k : kTable) {
    text += "  ";
    // Relies on the letter keys being numbered in a row from A = 0: key 16 then gives 'Q'.
    text += static_cast<char>('A' + static_cast<int>(k.key));
    text += "  ";
    text += k.what;
    text += "\n";
  }
  return text;
}

void DeveloperKeys::Update() {
  // The frame's keys read straight from the input, asked of the running engine once for the table.
  const InputState& input = Engine::Current().input();
  if (!input.AnyKeyDown()) return;
  // Keys pressed in the same frame all act, in table order, so S is handled before G.
  for (const DeveloperKey& k : kTable)
    if (input.KeyDown(k.key)) k.action();
}

}  // namespace kg
