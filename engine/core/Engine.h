#pragma once
// The running engine: clocks, scenes, the per-frame loop and the queues.
// One Engine exists at a time; game code reaches it through the static
// facades (Time, SceneManager, Destroy, ...).
//
// Frame order:
//   advance clocks -> input -> pending Start calls -> fixed steps (FixedUpdate,
//   physics step, trigger callbacks) -> systems' update start -> Update -> main-thread queue -> routines
//   and delayed tasks -> animation -> tweens -> LateUpdate -> end-of-frame
//   routines -> destroy queue -> pending scene load
// The record writes of a frame form one WriteBatch (engine/storage/FileIO.h).
#include <cassert>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/time/Clock.h"
#include "engine/time/MainThreadQueue.h"
#include "engine/time/Routine.h"

namespace engine {

namespace detail {
/// A place of its own for each module or owned type, numbered as types are first asked for.
std::size_t NextModuleSlot();
template <class T>
std::size_t ModuleSlot() {
  static const std::size_t slot = NextModuleSlot();
  return slot;
}
}  // namespace detail

struct SceneEntry {
  std::string name;
  std::function<void(Scene&)> build;
};

class Engine {
 public:
  explicit Engine(std::unique_ptr<Clock> clock = std::make_unique<VirtualClock>());
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The running engine (asked for on hot paths, so kept inline).
  static Engine& Current() {
    assert(current_ && "no Engine is running");
    return *current_;
  }
  /// The running engine, or null when none runs or it is tearing down.
  static Engine* TryCurrent() { return current_ && !current_->tearingDown_ ? current_ : nullptr; }

  // --- frames ---
  /// Runs one frame at the clock's current reading.
  void Frame();
  /// Virtual clock only: advances the clock by `frameSeconds` and runs a frame,
  /// until `seconds` of real time have passed.
  void Advance(double seconds, double frameSeconds = 1.0 / 60.0);
  /// Virtual clock only: one frame of `frameSeconds`.
  void Step(double frameSeconds = 1.0 / 60.0);
  Clock& clock() { return *clock_; }

  // --- time ---
  double time() const { return time_; }
  double deltaTime() const { return inFixedStep_ ? FIXED_STEP : deltaTime_; }
  double unscaledTime() const { return unscaledTime_; }
  double unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double realtime() const { return clock_->Now() - startRealtime_; }
  double timeScale() const { return timeScale_; }
  void SetTimeScale(double s) { timeScale_ = s < 0 ? 0 : s; }
  double timeSinceLevelLoad() const { return time_ - levelLoadTime_; }
  long frameCount() const { return frameCount_; }
  static constexpr double FIXED_STEP = 0.02;

  // --- scenes ---
  void SetBuildList(std::vector<SceneEntry> scenes);
  int sceneCountInBuildSettings() const { return static_cast<int>(buildList_.size()); }
  Scene& activeScene() { return *activeScene_; }
  Scene& persistentScene() { return *persistentScene_; }
  /// Replaces the active scene now.  An index outside the build list logs an
  /// error and loads nothing (returns false).
  bool LoadScene(int buildIndex);
  /// Replaces the active scene at the end of this frame; a second request in
  /// the same frame is ignored.
  bool LoadSceneAsync(int buildIndex);
  bool sceneLoadPending() const { return pendingLoad_ >= 0; }
  /// Moves a root object (and the services its components bound in their
  /// scene's container) to the scene kept across loads.
  void DontDestroyOnLoad(GameObject& object);
  Container& projectContainer() { return projectContainer_; }
  /// The service of type T bound in the active scene's container (or the
  /// project's), else the one bound by an object kept across loads; null if none.
  template <class T>
  T* Service() const {
    if (T* t = activeScene_->container().template Resolve<T>()) return t;
    return persistentScene_->container().template Resolve<T>();
  }

  // --- objects ---
  /// A new root object in the active scene (callbacks run as for AddComponent).
  GameObject& CreateGameObject(std::string name);
  /// Places a detached subtree under `parent` (null: the active scene's root),
  /// injects it when `container` is given, then runs its creation steps in
  /// creation order.
  GameObject& Spawn(std::unique_ptr<GameObject> root, Transform* parent, Container* container);
  /// Destroys at the end of the frame.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  template <class T>
  T* FindFirstObjectOfType() const {
    for (Scene* s : {activeScene_.get(), persistentScene_.get()})
      for (auto& root : s->roots())
        if (auto* t = root->template GetComponentInChildren<T>(false)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (Scene* s : {activeScene_.get(), persistentScene_.get()})
      for (auto& root : s->roots()) {
        auto found = root->template GetComponentsInChildren<T>(false);
        out.insert(out.end(), found.begin(), found.end());
      }
    return out;
  }

  /// Changes whenever an object or a component joins or leaves the scenes or
  /// an object moves in the hierarchy (switching one on or off is no change):
  /// what a search of the tree found stays what it would find while this
  /// reads the same.
  std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  /// Notes a change of the hierarchy inside the tree that holds `at`: the
  /// version moves on, and the tree's root notes it as its treeVersion().
  void NoteHierarchyChange(GameObject& at) {
    GameObject* root = &at;
    while (root->parent_) root = root->parent_;
    root->treeVersion_ = ++hierarchyVersion_;
  }

  void SetApplicationFocus(bool focused);
  MainThreadQueue& mainThread() { return mainThread_; }
  void AddSystem(EngineSystem& system);
  void RemoveSystem(EngineSystem& system);
  /// The engine's own instance of a module system, made and joined to the
  /// frame on first use; it lives as long as this engine.
  template <class T>
  T& Module() {
    // What the first ask for T found stays the answer (modules only join, and
    // go with the engine), so later asks take it from T's own place.
    const std::size_t slot = detail::ModuleSlot<T>();
    if (slot < moduleSlots_.size() && moduleSlots_[slot]) [[likely]]
      return *static_cast<T*>(moduleSlots_[slot]);
    return FirstModule<T>(slot);
  }

  /// The module of type T if one was asked for already, else null; never makes one.
  template <class T>
  T* FindModule() const {
    const std::size_t slot = detail::ModuleSlot<T>();
    return slot < moduleSlots_.size() ? static_cast<T*>(moduleSlots_[slot]) : nullptr;
  }

  /// This engine's own instance of a piece of state that no object carries
  /// (the by-name tables, the loaded content, the random state, the screen),
  /// made on first use; it goes with the engine, after the engine's objects.
  /// One per type.
  template <class T>
  T& Owned() {
    // Asked for on every random draw: after the first ask, T's own place answers.
    const std::size_t slot = detail::ModuleSlot<T>();
    if (slot < ownedSlots_.size() && ownedSlots_[slot]) [[likely]]
      return *static_cast<T*>(ownedSlots_[slot]);
    return FirstOwned<T>(slot);
  }

 private:
  // The first asks, kept out of line so the answers above stay small.
  template <class T>
  [[gnu::noinline]] T& FirstModule(std::size_t slot) {
    T* found = nullptr;
    for (auto& m : modules_)
      if ((found = dynamic_cast<T*>(m.get()))) break;
    if (!found) {
      auto made = std::make_unique<T>();
      found = made.get();
      modules_.push_back(std::move(made));
      AddSystem(*found);
    }
    if (slot >= moduleSlots_.size()) moduleSlots_.resize(slot + 1, nullptr);
    moduleSlots_[slot] = found;
    return *found;
  }
  template <class T>
  [[gnu::noinline]] T& FirstOwned(std::size_t slot) {
    std::shared_ptr<void>& made = owned_[std::type_index(typeid(T))];
    if (!made) made = std::make_shared<T>();
    if (slot >= ownedSlots_.size()) ownedSlots_.resize(slot + 1, nullptr);
    ownedSlots_[slot] = made.get();
    return *static_cast<T*>(made.get());
  }

 public:
  // --- routines (used by Component) ---
  RoutineHandle StartRoutine(Component& owner, Routine routine, bool isTask);
  void StopRoutines(const Component& owner, bool includeTasks);

  // --- lifecycle plumbing (used by GameObject and Component) ---
  /// An Update with nothing to do for a while (an effect that is not playing)
  /// is no longer called until it is woken, which puts it back in its place
  /// in the order.
  void RestUpdate(Component& c);
  void WakeUpdate(Component& c);
  void Register(Component& c);
  void Unregister(Component& c);
  /// Brings each component of the subtree to the state its flags ask for.
  void SyncSubtree(GameObject& root, bool creationOrder);
  void Sync(Component& c);

 private:
  /// A list for one pass over a subtree's components, lent from the
  /// engine's spares (a pass may run inside another, from a callback it
  /// made), so the passes keep their room from one to the next.
  class LentList {
   public:
    explicit LentList(Engine& e);
    ~LentList();
    LentList(const LentList&) = delete;
    LentList& operator=(const LentList&) = delete;
    std::vector<Ref<Component>>& list;

   private:
    Engine& engine_;
  };
  void BeginFrame();
  /// Calls `hook` on each system as the phase begins (one that joins or
  /// leaves during the phase is seen from the next one) that has a hook of its
  /// own for it.  The frame's own lists, which it reuses, as frames never
  /// nest, are made again only after a change.
  template <class F>
  void RunPhase(unsigned phase, F&& hook);
  void RunStarts();
  void RunRoutines(bool endOfFrame);
  void Resume(RoutineState& s);
  void FlushDestroyed();
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& c);
  void UnloadActiveScene();
  /// Puts components in the order they were made.
  static void SortByCreation(std::vector<Ref<Component>>& list);
  template <class F>
  void ForEachLive(unsigned callback, F&& f);

  std::unique_ptr<Clock> clock_;
  double startRealtime_ = 0;
  double lastRealtime_ = 0;
  double time_ = 0, deltaTime_ = 0, unscaledTime_ = 0, unscaledDeltaTime_ = 0;
  double timeScale_ = 1, fixedTime_ = 0, levelLoadTime_ = 0;
  bool inFixedStep_ = false;
  long frameCount_ = 0;
  bool inFrame_ = false;

  Container projectContainer_;
  std::vector<SceneEntry> buildList_;
  std::unique_ptr<Scene> activeScene_;
  std::unique_ptr<Scene> persistentScene_;
  int pendingLoad_ = -1;

  std::vector<Component*> registry_;
  std::size_t registryHoles_ = 0;
  /// Per callback (FixedUpdate, Update, LateUpdate), the registered components
  /// that went live, in creation order, less those found to keep the base
  /// callback.  One that is no longer live leaves when a pass meets it (its
  /// place stays, empty, and it takes that place again when it comes back),
  /// so a pass walks the live ones, not every component ever made.
  struct CallEntry {
    std::uint64_t order;
    Component* component;  // null: an empty place
  };
  struct CallList {
    std::vector<CallEntry> list;
    /// Switched on since the list was last walked, in no order, waiting to be
    /// merged in (a batch: sorted once, merged in one pass).
    std::vector<CallEntry> joining;
    std::vector<CallEntry> merged;  // the room a merge writes into
    std::size_t holes = 0;
    std::size_t cursor = NOT_RUNNING;  // the place being called during a pass
    static constexpr std::size_t NOT_RUNNING = static_cast<std::size_t>(-1);
  };
  CallList calls_[3];
  /// Per most-derived component type, the callbacks found to be the base ones.
  /// Which function a call reaches depends on the type alone, so a component
  /// of a type seen before starts out quiet in them and joins only the lists
  /// of the callbacks its type has.
  std::unordered_map<const std::type_info*, std::uint8_t> quietTypes_;
  /// A component that went live joins the call lists of its callbacks.
  void JoinCalls(Component& c);
  static std::vector<CallEntry>::iterator PlaceOf(std::vector<CallEntry>& list, std::uint64_t order);
  static void MergeJoining(CallList& calls);
  void DropCall(Component& c, unsigned callback);
  void CompactCalls();
  std::uint64_t nextOrder_ = 1;
  std::uint64_t hierarchyVersion_ = 0;
  std::deque<std::vector<Ref<Component>>> spareLists_;  // a deque: lending one keeps the others in place
  std::size_t listsLent_ = 0;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> destroyComponentQueue_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  std::vector<std::unique_ptr<Scene>> sceneGraveyard_;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  /// The routines a pass resumes, the frame's own list, which it reuses (the
  /// states stay in routines_ until the pass is over).
  std::vector<RoutineState*> due_;
  std::vector<EngineSystem*> systems_;
  std::vector<EngineSystem*> framePass_[EngineSystem::PHASES];  // per phase
  std::uint64_t systemsVersion_ = 0;    // grows as a system joins or leaves, or turns out to lack a hook
  std::uint64_t framePassVersion_ = 0;  // what framePass_ was made at
  std::vector<std::unique_ptr<EngineSystem>> modules_;
  /// Each module type's module once asked for (by detail::ModuleSlot), null before.
  std::vector<void*> moduleSlots_;
  std::map<std::type_index, std::shared_ptr<void>> owned_;
  /// Each owned type's instance once asked for (by detail::ModuleSlot), null before.
  std::vector<void*> ownedSlots_;
  MainThreadQueue mainThread_;
  bool tearingDown_ = false;
  /// The one engine that runs at a time, set by its constructor.
  inline static Engine* current_ = nullptr;
};

/// Static facades for game code.
class SceneManager {
 public:
  static Scene& GetActiveScene() { return Engine::Current().activeScene(); }
  static bool LoadScene(int buildIndex) { return Engine::Current().LoadScene(buildIndex); }
  static bool LoadSceneAsync(int buildIndex) { return Engine::Current().LoadSceneAsync(buildIndex); }
  static int sceneCountInBuildSettings() { return Engine::Current().sceneCountInBuildSettings(); }
};

inline void Destroy(GameObject& object) { Engine::Current().Destroy(object); }
inline void Destroy(Component& component) { Engine::Current().Destroy(component); }
inline void DontDestroyOnLoad(GameObject& object) { Engine::Current().DontDestroyOnLoad(object); }
template <class T>
T* FindFirstObjectOfType() {
  return Engine::Current().FindFirstObjectOfType<T>();
}

}  // namespace engine
