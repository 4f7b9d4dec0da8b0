// GameRun: the run's flags and timed bonuses, as the game controller keeps them for one level scene
// (a scene load, so every restart, ends them) and as the battle, the world and the interface read them.
// A timed bonus is a value in percent and the seconds left; it is in force while its time is above 0,
// and its value stays, ignored, after the time runs out. The controller is a GameRun: it starts and
// stops the game, counts the bonuses down and sets them from the cards; the vessel sets IsBlockMerge and
// the wave director IsBonusWave.
#pragma once

namespace kg {

// A value in percent as a factor (50 is 1.5), in the precision it is applied in: float in the battle,
// double for coins.
template <class Real = float>
constexpr Real PercentFactor(Real percent) {
  return percent / 100 + 1;
}

class GameRun {
 public:
  bool IsGame() const { return isGame_; }  // a game runs: units, waves, guns, bullets, input and builds act
  bool IsBlockMerge = false;               // a merge is under way: no building, heroes take no damage
  bool IsBonusWave = false;                // the current wave is a bonus wave

  float ValueBonusDamage = 0, TimeBonusDamage = 0;
  float ValueBonusIncome = 0, TimeBonusIncome = 0;
  float TimeBonusShield = 0;
  float ValueBonusRange = 0, TimeBonusRange = 0;
  float ValueBonusSpeed = 0, TimeBonusSpeed = 0;

  // The factor a timed bonus gives: its value's while its time is above 0, else 1.
  template <class Real = float>
  static Real BonusFactor(float value, float time) {
    return time > 0 ? PercentFactor<Real>(value) : Real{1};
  }
  float DamageFactor() const { return BonusFactor(ValueBonusDamage, TimeBonusDamage); }
  template <class Real = float>
  Real IncomeFactor() const {
    return BonusFactor<Real>(ValueBonusIncome, TimeBonusIncome);
  }
  float RangeFactor() const { return BonusFactor(ValueBonusRange, TimeBonusRange); }
  float SpeedFactor() const { return BonusFactor(ValueBonusSpeed, TimeBonusSpeed); }
  // Unlike the others, the speed bonus scales the time between shots by its value in percent (50
  // halves it).
  float ShotTimeFactor() const { return TimeBonusSpeed > 0 ? ValueBonusSpeed / 100 : 1.f; }
  bool IsShielded() const { return TimeBonusShield > 0; }

  // A frame's game time off every bonus's time; the times go on below 0.
  void CountDown(float dt) {
    TimeBonusDamage -= dt;
    TimeBonusIncome -= dt;
    TimeBonusShield -= dt;
    TimeBonusRange -= dt;
    TimeBonusSpeed -= dt;
  }

 protected:
  bool isGame_ = false;  // set by the controller only
};

}  // namespace kg
