// The engine: owns the scene objects, the clock, the random generator, input, waits, tweens, the
// stores, the log and the analytics sink, and runs one frame per Tick. Every host (tests, the headless
// runner, the desktop window, the browser) calls the same Tick; nothing else differs between them.
//
// Frame order, all on one thread:
//   1 input (and, with widgets, the taps they receive)   2 physics step and contact callbacks
//   3 Start of new behaviours                            4 Update, in creation order
//   5 waits that are due (routines, delayed calls)       6 tweens
//   7 LateUpdate                                         8 render (front ends only, outside Tick)
//   9 end of frame: destruction, then a pending scene load or quit; then the frame's sound is mixed
// A callback that throws is logged as an error line and the frame goes on with the next callback.
//
// Lifecycle: a behaviour gets Awake and then OnEnable when its object is created active (objects
// built inside a construction scope, as templates and scenes are, get them when the scope closes, so
// their fields are set first); Start once before its first Update; OnDisable/OnEnable on deactivation
// and activation; OnDisable and OnDestroy when its object is destroyed or its scene unloaded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Catching.h"
#include "platform/engine/CreationList.h"
#include "platform/engine/EngineModule.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"
#include "platform/physics/Physics.h"
#include "platform/services/Analytics.h"
#include "platform/services/Haptics.h"
#include "platform/stores/Preferences.h"
#include "platform/stores/SaveStore.h"

namespace kg {

// The drawable area in pixels. Headless runs use the portrait reference size.
struct Screen {
  int width = 1080;
  int height = 1920;
};

class Engine {
 public:
  struct Config {
    AppInfo app;
    std::filesystem::path dataDir;    // persistent data folder (the save store)
    std::filesystem::path configDir;  // where preferences.json lives
    uint64_t seed = 1;
    // Whether anything draws the scene. Headless runs set it false, and the behaviours that only
    // change what is drawn (see TraitsOf) are then not updated.
    bool rendered = true;
    // Whether anything watches the interface: a drawing of it, or a script that can read it (dump ui).
    // Unwatched (headless bot play), the game leaves out what the interface shows for the eye alone:
    // floating numbers over hits and kills, level badges, pickups' flights, the wave's progress bar,
    // and in the world the effects and debris (templates for the eye alone), the heroes' spent casings
    // and the objects of the units' health bars.
    bool watched = true;
  };

  explicit Engine(Config config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of the running host. Exactly one is current at a time; the newest one created.
  // Inline: game code asks for it in every frame's hottest paths (time, objects, tweens).
  static Engine& Current() {
    if (!current_) [[unlikely]]
      NoEngine();
    return *current_;
  }
  static bool HasCurrent() { return current_ != nullptr; }

  // Scenes, by build index in registration order.
  void RegisterScene(std::string name, std::function<void()> build);
  int SceneCount() const { return static_cast<int>(scenes_.size()); }
  int SceneIndex(const std::string& name) const;  // -1 when unknown
  // Loads `buildIndex` now, replacing nothing: the host's first scene.
  void Boot(int buildIndex = 0);
  // Replaces the current scene at the end of this frame. Throws std::out_of_range for unknown scenes.
  void LoadScene(int buildIndex);
  void LoadScene(const std::string& name);
  int ActiveSceneIndex() const { return activeScene_; }
  const std::string& ActiveSceneName() const;
  // Frames ticked since the active scene was built: 0 until its first.
  long long SceneFrames() const { return sceneFrames_; }

  // One frame of `unscaledStep` seconds.
  void Tick(float unscaledStep);
  void Quit() { quitRequested_ = true; }
  bool HasQuit() const { return hasQuit_; }
  // The app leaves or returns to the foreground: sound stops or goes on, and OnApplicationPause
  // reaches every active behaviour. While paused, Tick stands still (no time passes, nothing runs) but
  // for carrying out a quit.
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }

  Clock& clock() { return clock_; }
  RandomGenerator& random() { return random_; }
  InputState& input() { return input_; }
  Scheduler& scheduler() { return scheduler_; }
  Tweens& tweens() { return tweens_; }
  Log& log() { return log_; }
  AnalyticsSink& analytics() { return analytics_; }
  SaveStore& saveStore() { return saveStore_; }
  Preferences& preferences() { return preferences_; }
  Haptics& haptics() { return haptics_; }
  Audio& audio() { return audio_; }
  const AppInfo& app() const { return config_.app; }
  bool Watched() const { return config_.watched; }
  Screen& screen() { return screen_; }
  PhysicsWorld& physics() { return physics_; }
  void AddModule(EngineModule* module) { modules_.push_back(module); }
  void RemoveModule(EngineModule* module) { std::erase(modules_, module); }

  // Objects.
  GameObject* CreateObject(std::string name, GameObject* parent);
  void MarkDestroy(GameObject* object);
  void MarkPersistent(GameObject* object);
  size_t ObjectCount() const { return objects_.Live(); }
  size_t PeakObjectCount() const { return peakObjects_; }
  size_t BehaviourCount() const { return behaviours_.Live(); }
  // Every behaviour of type T in creation order (on active objects only, unless asked).
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    auto wanted = [includeInactive](const Component* c) {
      return c && !c->gameObject()->IsDestroyed() && (includeInactive || c->gameObject()->ActiveInHierarchy());
    };
    if constexpr (TraitsOf<T>() & Trait::Indexed) {
      for (Component* c : Indexed<T>())
        if (wanted(c)) out.push_back(static_cast<T*>(c));
    } else {
      for (auto& [order, b] : behaviours_)
        if (wanted(b))
          if (auto* t = GameObject::As<T>(b)) out.push_back(t);
    }
    return out;
  }
  // Every live component of an indexed class (see TraitsOf), in creation order, active or not.
  template <class T>
  const std::vector<Component*>& Indexed() const {
    return Indexed(&kComponentKind<T>);
  }
  const std::vector<Component*>& Indexed(const void* kind) const;
  std::vector<GameObject*> Roots() const;

  // Objects made between Begin and End get their Awake/OnEnable when the outermost scope ends.
  void BeginConstruction() { ++constructing_; }
  void EndConstruction();

  // Runs one callback, logging what it throws.
  template <class Body>
  void Guard(const Object* who, const char* callback, Body&& body) {
    Catching(body, [&](const char* what) { LogCallbackError(who, callback, what); });
  }

 private:
  friend class GameObject;
  friend class Behaviour;
  friend void Time::NoEngine();
  [[noreturn]] static void NoEngine();
  void LogCallbackError(const Object* who, const char* callback, const char* what);
  std::vector<Component*>& IndexList(const void* kind);
  std::vector<Component*>* IndexListIfAny(const void* kind);  // null for a class kept in no list
  void ComponentAdded(Component* component, unsigned traits, const void* kind);
  void ActivationChanged(GameObject* object, bool nowActive);
  void BehaviourEnabledChanged(Behaviour* behaviour);
  void WakeUp(Behaviour* b);
  void Enable(Behaviour* b);
  void Disable(Behaviour* b);
  void RunStarts();
  template <bool kLate>
  void RunUpdates();  // the Update pass, or the LateUpdate pass
  template <bool kLate>
  size_t UpdateFrom(size_t from, size_t count);  // the pass from the list's place `from`; returns `count`
  void EndOfFrame();
  void DestroyMarked();
  void BuildScene(int index);
  void TearDownSilently();

  static Engine* current_;
  Engine* previous_ = nullptr;
  Config config_;
  Clock clock_;
  RandomGenerator random_;
  InputState input_;
  Scheduler scheduler_;
  Tweens tweens_;
  Log log_;
  SaveStore saveStore_;
  Preferences preferences_;
  AnalyticsSink analytics_{preferences_};  // keeps its switch in the preferences
  Haptics haptics_;
  Audio audio_{log_, clock_};
  Screen screen_;
  PhysicsWorld physics_;
  std::vector<EngineModule*> modules_;

  struct SceneDef {
    std::string name;
    std::function<void()> build;
  };
  std::vector<SceneDef> scenes_;
  int activeScene_ = -1;
  int pendingScene_ = -1;
  long long sceneFrames_ = 0;
  bool quitRequested_ = false;
  bool hasQuit_ = false;
  bool paused_ = false;

  CreationList<std::unique_ptr<GameObject>> objects_;
  CreationList<Behaviour*> behaviours_;
  CreationList<Behaviour*> updates_;                                    // those with an Update
  CreationList<Behaviour*> lateUpdates_;                                // those with a LateUpdate
  std::vector<std::pair<const void*, std::vector<Component*>>> index_;  // by indexed class (kComponentKind)
  std::vector<Behaviour*> pendingStart_;                                // awake, not yet started
  std::vector<Behaviour*> pendingWake_;                                 // made inside a construction scope
  std::vector<GameObject*> dying_;
  Behaviour* updating_ = nullptr;  // the behaviour an update pass called last
  // Scratch lists of the frame's passes, kept with their storage so that a frame allocates none.
  std::vector<Behaviour*> stillWaiting_;                  // RunStarts: not yet active and enabled
  std::vector<GameObject*> dyingBatch_;                   // DestroyMarked: the objects of one pass
  std::vector<std::vector<Component*>*> touchedIndexes_;  // DestroyMarked: the lists they leave
  size_t peakObjects_ = 0;
  int constructing_ = 0;
  unsigned long long nextOrder_ = 0;
  uint64_t nextSerial_ = 0;
};

namespace SceneManager {
void LoadScene(int buildIndex);
void LoadScene(const std::string& name);
int SceneCountInBuildSettings();
int ActiveSceneBuildIndex();
const std::string& ActiveSceneName();
}  // namespace SceneManager

// Every live behaviour of type T in the scene (and the objects kept across loads).
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return Engine::Current().FindObjectsOfType<T>(includeInactive);
}

}  // namespace kg
