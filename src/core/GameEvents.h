// GameEvents: what happens in a game, told to whoever listens. The controller, the battle, the world
// and the interface raise them where it happens; the layers above listen instead of being called (the
// interface shows texts, banners and popups; the sound can play to the same events). Each is raised
// synchronously, inside the step of the frame that caused it, so a listener sees the game exactly as
// the raiser left it. Listeners are bound to an owner object and end with it; the events outlive
// scene loads, like the currency events of the controller.
#pragma once

#include "core/GameTables.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"

namespace kg {

enum class HitOn { enemy, hero, obstacle };

struct GameEvents {
  // ---- battle ----
  static Event<int, Vector3> OnShot;           // a hero of this level fired, from this point
  static Event<Vector3, float, HitOn> OnHit;   // a unit at this point took this damage
  static Event<Vector3, float> OnEnemyKilled;  // an enemy was shot dead here; its pickups pay these coins
  static Event<Vector3> OnExplosion;           // an enemy reached the vessel and blew up here
  static Event<Vector3> OnEnemyDied;           // an enemy died, shot or blown up; raised as it leaves
  static Event<int, int> OnHeroPlaced;         // a new hero on this slot at this level (bought or a card)
  static Event<int> OnSlotOpened;              // this slot was unlocked
  static Event<int> OnMerge;                   // two heroes became one of this level
  static Event<int, int> OnMergeDone;          // the merged hero of this level stood up on this slot
  static Event<int, bool> OnWaveStarted;       // a wave spawned: the record's next wave, a bonus wave
  static Event<> OnWaveEnded;                  // a wave's last enemy is gone; the next follows shortly
  // ---- the run (the controller) ----
  static Event<ButtonControlType> OnPurchase;  // a build action was carried out for coins
  static Event<UpgradeType> OnUpgradeBought;   // a permanent upgrade's level rose for diamonds
  static Event<CardType> OnCardChosen;         // a bonus card was applied
  static Event<> OnLoss;                       // the run is lost and wound back; the fail popup follows
  static Event<> OnWin;                        // the game was won
  // ---- world ----
  static Event<bool> OnPickup;               // a coin (true) or diamond (false) was collected
  static Event<Vector3, bool> OnCollecting;  // a coin or diamond began its flight to the vessel from here
  static Event<> OnWindBack;                 // after a loss the background winds back at the start
  // ---- interface ----
  static Event<bool> OnPopup;  // the win (true) or fail (false) popup opened
  static Event<> OnButtonTap;  // a button of the interface was tapped
  static Event<> OnBonusPaid;  // a piece of the wave banner's coin bonus landed and was paid

  static void ResetStatics();
  static bool IsReset();
};

}  // namespace kg
