/*
 * Turns game events into sounds on the current engine's audio service. Awake subscribes one small
 * callback per event, and each picks a sound from the event's arguments or ignores them; Start
 * then asks for the music. No state is kept between events.
 */
#include "app/SoundPlayer.h"

#include <algorithm>

#include "app/GameSounds.h"
#include "core/GameEvents.h"
#include "platform/engine/Engine.h"

namespace kg {

namespace {
void Play(std::string_view sound) { Engine::Current().audio().Play(sound); }
}  // namespace

void SoundPlayer::Awake() {
  using E = GameEvents;
  // The level is clamped to the table before it is used as an index: a negative level plays the
  // first sound and one past the end plays the last.
  E::OnShot.AddListener(this, [](int level, Vector3) {
    Play(sounds::kShot[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(sounds::kShot.size()) - 1))]);
  });
  E::OnHit.AddListener(this, [](Vector3, float, HitOn) { Play(sounds::kHit); });
  E::OnEnemyKilled.AddListener(this, [](Vector3, float) { Play(sounds::kEnemyDeath); });
  E::OnExplosion.AddListener(this, [](Vector3) { Play(sounds::kExplosion); });
  E::OnPickup.AddListener(this, [](bool isCoin) { Play(isCoin ? sounds::kCoin : sounds::kDiamond); });
  E::OnMerge.AddListener(this, [](int) { Play(sounds::kMerge); });
  // Separate from OnMerge, so the start and the completion of a merge have different sounds.
  E::OnMergeDone.AddListener(this, [](int, int) { Play(sounds::kLevelUp); });
  E::OnHeroPlaced.AddListener(this, [](int, int) { Play(sounds::kHeroPlaced); });
  E::OnSlotOpened.AddListener(this, [](int) { Play(sounds::kSlotOpened); });
  E::OnCardChosen.AddListener(this, [](CardType) { Play(sounds::kCardChosen); });
  E::OnButtonTap.AddListener(this, [] { Play(sounds::kTap); });
  E::OnWaveEnded.AddListener(this, [] { Play(sounds::kWaveBanner); });  // the banner shows as a wave is cleared
  E::OnPopup.AddListener(this, [](bool won) { Play(won ? sounds::kWin : sounds::kFail); });
}

// A scene reloaded after a popup finds the loop already playing and lets it go on.
void SoundPlayer::Start() { Engine::Current().audio().PlayMusic(sounds::kBattleMusic); }

}  // namespace kg
