#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <exception>
#include <iterator>
#include <string>

#include "engine/core/Prefetch.h"
#include "engine/log/Debug.h"
#include "engine/storage/FileIO.h"
#include "engine/time/Time.h"

namespace engine {

namespace detail {
// The counter is shared by the whole process and atomic, so callers on different threads still get
// distinct slots.
std::size_t NextModuleSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}
}  // namespace detail

void Engine::SortByCreation(std::vector<Ref<Component>>& list) {
  auto earlier = [](const Ref<Component>& a, const Ref<Component>& b) { return a->order_ < b->order_; };
  // A subtree built from the top down is in creation order already.
  if (!std::is_sorted(list.begin(), list.end(), earlier)) std::stable_sort(list.begin(), list.end(), earlier);
}

Engine::Engine(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {
  assert(!current_ && "only one Engine may run at a time");
  current_ = this;
  startRealtime_ = lastRealtime_ = clock_->Now();
  persistentScene_ = std::make_unique<Scene>("DontDestroyOnLoad", -1, &projectContainer_);
  persistentScene_->loaded_ = true;
  activeScene_ = std::make_unique<Scene>("Untitled", -1, &persistentScene_->container());
  activeScene_->loaded_ = true;
}

Engine::~Engine() {
  tearingDown_ = true;
  for (auto& s : routines_)
    if (s->handle && !s->running) {
      s->handle.destroy();
      s->handle = nullptr;
    }
  routines_.clear();
  // Objects go without callbacks at shutdown; the registry is dropped first so
  // their destructors have nothing to unregister from.
  for (Component* c : registry_)
    if (c) c->registered_ = false;
  registry_.clear();
  for (auto& calls : calls_) calls = {};
  activeScene_.reset();
  persistentScene_.reset();
  sceneGraveyard_.clear();
  graveyard_.clear();
  componentGraveyard_.clear();
  systems_.clear();
  moduleSlots_.clear();
  modules_.clear();
  ownedSlots_.clear();
  owned_.clear();
  current_ = nullptr;
}

// ------------------------------------------------------- guarded callbacks

namespace {

// A frame callback or routine step that throws is logged with its object's
// name and the error; the frame goes on with the next component.
void LogFailure(const char* what, const std::string& objectName) {
  try {
    // Rethrows the exception being handled, so LogFailure may be called only from inside a catch
    // block.
    throw;
  } catch (const std::exception& e) {
    Debug::LogError(Format("{0} of '{1}' failed: {2}", what, objectName, e.what()));
  } catch (...) {
    Debug::LogError(Format("{0} of '{1}' failed with an unknown error", what, objectName));
  }
}

template <class F>
void Guarded(Component& c, const char* what, F&& f) {
  try {
    f();
  } catch (...) {
    LogFailure(what, c.gameObject().name());
  }
}

}  // namespace

// ---------------------------------------------------------------- registry

void Engine::Register(Component& c) {
  if (c.registered_) return;
  NoteHierarchyChange(*c.gameObject_);
  c.order_ = nextOrder_++;
  if (detail::ComponentCast<Transform>(&c)) return;  // transforms have no callbacks
  if (auto known = quietTypes_.find(&typeid(c)); known != quietTypes_.end()) c.quiet_ |= known->second;
  c.registrySlot_ = registry_.size();
  c.registered_ = true;
  registry_.push_back(&c);
  if (c.live_) JoinCalls(c);
}

// A resting component leaves the list at the next pass, as a quiet one does.
void Engine::RestUpdate(Component& c) { c.resting_ |= 1u << Component::UPDATE; }

void Engine::WakeUpdate(Component& c) {
  const unsigned bit = 1u << Component::UPDATE;
  if (!(c.resting_ & bit)) return;
  c.resting_ &= static_cast<std::uint8_t>(~bit);
  if (c.live_) JoinCalls(c);
}

// Finds the first entry whose order is not below the given one: in 2, 5, 9 a search for 5 gives
// index 1 and for 6 gives index 2. Empty places keep their order number, so the list stays sorted
// for this search.
std::vector<Engine::CallEntry>::iterator Engine::PlaceOf(std::vector<CallEntry>& list, std::uint64_t order) {
  return std::lower_bound(list.begin(), list.end(), order,
                          [](const CallEntry& e, std::uint64_t o) { return e.order < o; });
}

void Engine::JoinCalls(Component& c) {
  if (!c.registered_) return;
  for (unsigned k = 0; k < Component::CALLBACKS; ++k) {
    const unsigned bit = 1u << k;
    if ((c.listed_ | c.quiet_ | c.resting_) & bit) continue;
    c.listed_ |= bit;
    CallList& calls = calls_[k];
    // A component made after every listed one (the common case) goes at the end.
    if (calls.list.empty() || calls.list.back().order < c.order_) {
      calls.list.push_back({c.order_, &c});
      continue;
    }
    auto it = PlaceOf(calls.list, c.order_);
    if (it != calls.list.end() && it->order == c.order_) {
      it->component = &c;  // its own place, kept empty since it left
      --calls.holes;
      continue;
    }
    // The rest wait to be merged in as one batch before the list is walked
    // or searched next, so switching many on costs a sort, not an insert each.
    calls.joining.push_back({c.order_, &c});
  }
}

void Engine::MergeJoining(CallList& calls) {
  if (calls.joining.empty()) return;
  std::sort(calls.joining.begin(), calls.joining.end(),
            [](const CallEntry& a, const CallEntry& b) { return a.order < b.order; });
  // During a pass the ones before the place being called come in behind it.
  if (calls.cursor != CallList::NOT_RUNNING && calls.cursor < calls.list.size())
    calls.cursor += static_cast<std::size_t>(PlaceOf(calls.joining, calls.list[calls.cursor].order) - calls.joining.begin());
  if (calls.list.empty() || calls.list.back().order < calls.joining.front().order) {
    calls.list.insert(calls.list.end(), calls.joining.begin(), calls.joining.end());
  } else {
    // Into the list's spare copy, which keeps its room from merge to merge.
    calls.merged.clear();
    calls.merged.reserve(calls.list.size() + calls.joining.size());
    std::merge(calls.list.begin(), calls.list.end(), calls.joining.begin(), calls.joining.end(),
               std::back_inserter(calls.merged),
               [](const CallEntry& a, const CallEntry& b) { return a.order < b.order; });
    calls.list.swap(calls.merged);
  }
  calls.joining.clear();
}

void Engine::DropCall(Component& c, unsigned callback) {
  const unsigned bit = 1u << callback;
  if (!(c.listed_ & bit)) return;
  c.listed_ &= static_cast<std::uint8_t>(~bit);
  CallList& calls = calls_[callback];
  auto it = PlaceOf(calls.list, c.order_);
  if ((it == calls.list.end() || it->component != &c) && !calls.joining.empty()) {
    MergeJoining(calls);  // it is still waiting to join
    it = PlaceOf(calls.list, c.order_);
  }
  assert(it != calls.list.end() && it->component == &c);
  if (it == calls.list.end() || it->component != &c) return;
  it->component = nullptr;
  ++calls.holes;
}

void Engine::CompactCalls() {
  for (unsigned k = 0; k < Component::CALLBACKS; ++k) {
    CallList& calls = calls_[k];
    assert(calls.cursor == CallList::NOT_RUNNING);
    MergeJoining(calls);
    // Every pass steps over the empty places, a packing moves each entry once:
    // a list is packed once an eighth of it is empty (a few are left, for a
    // component switched off for a moment takes its own place back).
    if (calls.holes <= 8 || calls.holes * 8 <= calls.list.size()) continue;
    std::erase_if(calls.list, [](const CallEntry& e) { return !e.component; });
    calls.holes = 0;
  }
}

void Engine::Unregister(Component& c) {
  if (!c.registered_) return;
  NoteHierarchyChange(*c.gameObject_);
  registry_[c.registrySlot_] = nullptr;
  c.registered_ = false;
  ++registryHoles_;
  for (unsigned k = 0; k < Component::CALLBACKS; ++k) DropCall(c, k);
}

template <class F>
void Engine::ForEachLive(unsigned callback, F&& f) {
  // Components made during the pass wait for the next frame.  One whose
  // callback turned out to be the base one leaves the list for good, one no
  // longer live until it goes live again.
  CallList& calls = calls_[callback];
  const std::uint64_t made = nextOrder_;
  MergeJoining(calls);
  // The place being called is kept in calls.cursor only while a callback runs
  // (a merge meanwhile moves it); between calls it is this local index.
  for (std::size_t i = 0; i < calls.list.size(); ++i) {
    if (i + PREFETCH_AHEAD < calls.list.size()) Prefetch(calls.list[i + PREFETCH_AHEAD].component);
    CallEntry& entry = calls.list[i];
    Component* c = entry.component;
    if (!c) continue;
    if (entry.order >= made) break;
    if (((c->quiet_ | c->resting_) & (1u << callback)) || !c->live_) {
      if (c->quiet_ & (1u << callback)) quietTypes_[&typeid(*c)] |= static_cast<std::uint8_t>(1u << callback);
      c->listed_ &= static_cast<std::uint8_t>(~(1u << callback));
      entry.component = nullptr;
      ++calls.holes;
      continue;
    }
    if (!c->started_) continue;
    calls.cursor = i;
    f(*c);
    // Those it switched on come in now: the later ones are called in this pass.
    if (!calls.joining.empty()) MergeJoining(calls);
    i = calls.cursor;
  }
  calls.cursor = CallList::NOT_RUNNING;
}

// --------------------------------------------------------------- lifecycle

void Engine::Sync(Component& c) {
  if (!c.IsAlive() || detail::ComponentCast<Transform>(&c)) return;
  // The callbacks below can destroy the component; this ref tells whether it may still be touched
  // after each one.
  Ref<Component> self(&c);
  auto inWorldActive = [&] {
    return c.gameObject_->inWorld() && c.gameObject_->activeInHierarchy() && !c.destroyRequested_ &&
           !c.gameObject_->destroyRequested();
  };
  // The condition is a lambda because it is evaluated again after each callback, which may have
  // deactivated or destroyed the object.
  if (inWorldActive() && !c.awoken_) {
    c.awoken_ = true;
    c.Awake();
    if (!self) return;
  }
  bool shouldLive = inWorldActive() && c.enabled_ && c.awoken_;
  if (shouldLive && !c.live_) {
    // Set before the callback, so a nested Sync from inside OnEnable sees the component as live
    // and does not enable it twice.
    c.live_ = true;
    JoinCalls(c);
    c.OnEnable();
    if (!self) return;
    // OnEnable may have switched the component off again, so live_ is checked once more. The
    // queued flag prevents a second entry when it is toggled before its Start.
    if (!c.started_ && !c.startQueued_ && c.live_) {
      c.startQueued_ = true;
      startQueue_.emplace_back(&c);
    }
  } else if (!shouldLive && c.live_) {
    c.live_ = false;
    c.OnDisable();
    if (!self) return;
  }
  // Disabling only the component does not get here, so its routines go on. Passing false spares
  // tasks, which outlive deactivation.
  if (!inWorldActive()) StopRoutines(c, false);
}

Engine::LentList::LentList(Engine& e)
    : list(e.listsLent_ < e.spareLists_.size() ? e.spareLists_[e.listsLent_] : e.spareLists_.emplace_back()),
      engine_(e) {
  ++e.listsLent_;
}

Engine::LentList::~LentList() {
  list.clear();
  --engine_.listsLent_;
}

void Engine::SyncSubtree(GameObject& root, bool creationOrder) {
  LentList lent(*this);
  std::vector<Ref<Component>>& list = lent.list;
  root.CollectStepped(list);
  if (creationOrder) SortByCreation(list);
  for (auto& r : list)
    if (Component* c = r.get()) Sync(*c);
}

void Engine::RunStarts() {
  // Components enabled during a Start call start in this same pass.
  for (std::size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i].get();
    if (!c) continue;
    // Cleared even if Start does not run, so a component disabled while waiting can be queued
    // again when it is next enabled.
    c->startQueued_ = false;
    if (c->live_ && !c->started_) {
      // Set before the call, so a Start that throws is logged once and not retried.
      c->started_ = true;
      Guarded(*c, "Start", [c] { c->Start(); });
    }
  }
  startQueue_.clear();
}

// ------------------------------------------------------------------ frames

void Engine::BeginFrame() {
  double now = clock_->Now();
  double raw = std::max(0.0, now - lastRealtime_);
  lastRealtime_ = now;
  ++frameCount_;
  // A long stall counts as at most the maximum delta, so game time falls behind real time instead
  // of jumping. The time scale is applied after this cap.
  unscaledDeltaTime_ = std::min(raw, static_cast<double>(Time::MAXIMUM_DELTA_TIME));
  unscaledTime_ += unscaledDeltaTime_;
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  time_ += deltaTime_;
}

template <class F>
void Engine::RunPhase(unsigned phase, F&& hook) {
  if (framePassVersion_ != systemsVersion_) {
    for (unsigned k = 0; k < EngineSystem::PHASES; ++k) {
      framePass_[k].clear();
      for (EngineSystem* s : systems_)
        if (!(s->quiet_ & (1u << k))) framePass_[k].push_back(s);
    }
    framePassVersion_ = systemsVersion_;
  }
  for (EngineSystem* s : framePass_[phase]) {
    hook(*s);
    // Its hook was the base one: the passes are made again without it.  (A
    // system stays in memory at least until the frame's end, as its owner does.)
    if (s->quiet_ & (1u << phase)) ++systemsVersion_;
  }
}

void Engine::Frame() {
  assert(!inFrame_ && "Engine::Frame is not reentrant");
  inFrame_ = true;
  // The records this frame writes reach their files in order as they are
  // written; their folder is flushed once, when the frame ends.
  WriteBatch writes;
  BeginFrame();
  RunPhase(EngineSystem::INPUT, [](EngineSystem& s) { s.OnInput(); });
  RunStarts();

  inFixedStep_ = true;
  while (fixedTime_ + FIXED_STEP <= time_ + 1e-9) {
    fixedTime_ += FIXED_STEP;
    ForEachLive(Component::FIXED_UPDATE, [](Component& c) { Guarded(c, "FixedUpdate", [&c] { c.FixedUpdate(); }); });
    RunPhase(EngineSystem::FIXED_STEP, [](EngineSystem& s) { s.OnFixedStep(); });
  }
  inFixedStep_ = false;

  RunPhase(EngineSystem::UPDATE_START, [](EngineSystem& s) { s.OnUpdateStart(); });
  ForEachLive(Component::UPDATE, [](Component& c) { Guarded(c, "Update", [&c] { c.Update(); }); });
  mainThread_.Drain();
  RunRoutines(false);
  RunPhase(EngineSystem::ANIMATE, [](EngineSystem& s) { s.OnAnimate(); });
  RunPhase(EngineSystem::TWEEN, [](EngineSystem& s) { s.OnTween(); });
  ForEachLive(Component::LATE_UPDATE, [](Component& c) { Guarded(c, "LateUpdate", [&c] { c.LateUpdate(); }); });
  RunRoutines(true);
  RunPhase(EngineSystem::END_OF_FRAME, [](EngineSystem& s) { s.OnEndOfFrame(); });

  FlushDestroyed();
  if (pendingLoad_ >= 0) {
    int index = std::exchange(pendingLoad_, -1);
    LoadScene(index);
    FlushDestroyed();
  }
  inFrame_ = false;
}

void Engine::Step(double frameSeconds) {
  auto* vc = dynamic_cast<VirtualClock*>(clock_.get());
  assert(vc && "Step needs the virtual clock");
  if (vc) vc->Advance(frameSeconds);
  Frame();
}

void Engine::Advance(double seconds, double frameSeconds) {
  // Whole frames, rounded, so repeated Advance calls do not drift.
  long frames = static_cast<long>(seconds / frameSeconds + 0.5);
  // A short positive time still runs one frame: 0.001 s at 0.02 s per frame rounds to 0 and
  // becomes 1. One second at 0.3 s per frame gives 3.
  if (frames < 1 && seconds > 0) frames = 1;
  for (long i = 0; i < frames; ++i) Step(frameSeconds);
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine, bool isTask) {
  auto h = routine.Release();
  auto state = h.promise().state;
  state->handle = h;
  state->owner = &owner;
  state->ownerLife = owner.life();
  state->isTask = isTask;
  routines_.push_back(state);
  ++owner.routines_;
  Resume(*state);
  return RoutineHandle(state);
}

void Engine::StopRoutines(const Component& owner, bool includeTasks) {
  if (owner.routines_ == 0) return;
  for (auto& s : routines_)
    if (s->owner == &owner && (includeTasks || !s->isTask) && !s->finished) {
      s->stopped = true;
      if (!s->running && s->handle) {
        s->handle.destroy();
        s->handle = nullptr;
        s->finished = true;
      }
    }
}

namespace {
bool OwnerAlive(const RoutineState& s) { return s.ownerLife && s.ownerLife->alive; }
}  // namespace

void Engine::Resume(RoutineState& s) {
  if (!s.handle || s.finished) return;
  if (s.stopped || !OwnerAlive(s)) {
    if (!s.running) {
      s.handle.destroy();
      s.handle = nullptr;
    }
    s.finished = true;
    return;
  }
  s.wait = WaitKind::None;
  s.predicate = nullptr;
  s.running = true;
  s.handle.resume();
  s.running = false;
  if (s.error) {
    try {
      std::rethrow_exception(s.error);
    } catch (...) {
      LogFailure("Routine", OwnerAlive(s) ? s.owner->gameObject().name() : std::string("a destroyed object"));
    }
    s.error = nullptr;
    s.finished = true;
  }
  if (s.finished || s.stopped) {
    if (s.handle) s.handle.destroy();
    s.handle = nullptr;
    s.finished = true;
  }
}

void Engine::RunRoutines(bool endOfFrame) {
  // Decide who is due before resuming anyone, so a routine that waits again in
  // this pass waits at least until the next one.
  due_.clear();
  for (auto& s : routines_) {
    if (s->finished || !s->handle || s->running) continue;
    bool ready = false;
    switch (s->wait) {
      case WaitKind::GameTime: ready = !endOfFrame && time_ >= s->until; break;
      case WaitKind::RealTime: ready = !endOfFrame && realtime() >= s->until - 1e-9; break;
      case WaitKind::Until: ready = !endOfFrame && (!s->predicate || s->predicate()); break;
      case WaitKind::NextFrame: ready = !endOfFrame && frameCount_ > s->frame; break;
      case WaitKind::EndOfFrame: ready = endOfFrame; break;
      case WaitKind::None: break;
    }
    if (!OwnerAlive(*s)) ready = true;  // Resume cleans it up
    if (ready) due_.push_back(s.get());
  }
  // Routines started meanwhile join routines_ (which may move its handles,
  // not the states), and none leaves it before the erase below.
  for (RoutineState* s : due_) Resume(*s);
  due_.clear();
  std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) {
    if (!s->finished || s->running) return false;
    // A gone owner's count went with it.  (A count too high would only cost
    // its owner the short way out; one too low would leave a routine running.)
    if (OwnerAlive(*s)) --s->owner->routines_;
    return true;
  });
}

// ------------------------------------------------------------ destruction

void Engine::Destroy(GameObject& object) {
  // A repeated request changes nothing. The object stays in memory until the flush, but Sync
  // already treats its components as inactive.
  if (object.destroyRequested_) return;
  object.destroyRequested_ = true;
  destroyQueue_.emplace_back(&object);
}

void Engine::Destroy(Component& component) {
  if (component.destroyRequested_ || detail::ComponentCast<Transform>(&component)) return;
  component.destroyRequested_ = true;
  destroyComponentQueue_.emplace_back(&component);
}

void Engine::DestroyComponentNow(Component& c) {
  Ref<Component> self(&c);
  if (c.live_) {
    c.live_ = false;
    c.OnDisable();
  }
  if (self && c.awoken_) c.OnDestroy();
  if (!self) return;
  StopRoutines(c, true);
  Unregister(c);
  auto& list = c.gameObject_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
  if (it != list.end()) {
    NoteHierarchyChange(*c.gameObject_);
    auto owned = std::move(*it);
    list.erase(it);
    owned->MarkDead();
    componentGraveyard_.push_back(std::move(owned));
  }
}

void Engine::DestroyNow(GameObject& object) {
  LentList lent(*this);
  std::vector<Ref<Component>>& list = lent.list;
  object.CollectStepped(list);
  for (auto& r : list) {
    Component* c = r.get();
    if (!c) continue;
    if (c->live_) {
      c->live_ = false;
      c->OnDisable();
    }
  }
  for (auto& r : list) {
    Component* c = r.get();
    if (c && c->awoken_) c->OnDestroy();
  }
  Ref<GameObject> self(&object);
  if (!self) return;
  NoteHierarchyChange(object);
  std::unique_ptr<GameObject> owned;
  if (GameObject* p = object.parent_) {
    auto& kids = p->children_;
    auto it = std::find_if(kids.begin(), kids.end(), [&](auto& k) { return k.get() == &object; });
    if (it != kids.end()) {
      owned = std::move(*it);
      kids.erase(it);
    }
  } else if (object.scene_) {
    owned = object.scene_->TakeRoot(object);
  }
  // Everything in the subtree reads as destroyed from here on.
  std::function<void(GameObject&)> kill = [&](GameObject& g) {
    for (auto& c : g.components_) {
      StopRoutines(*c, true);
      Unregister(*c);
      c->MarkDead();
    }
    g.MarkDead();
    g.inWorld_ = false;
    for (auto& child : g.children_) kill(*child);
  };
  kill(object);
  if (owned) graveyard_.push_back(std::move(owned));
}

void Engine::FlushDestroyed() {
  // OnDisable and OnDestroy may request more destruction. Each round moves the queues out first,
  // so new requests land in fresh queues and the next round handles them.
  while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
    auto components = std::move(destroyComponentQueue_);
    destroyComponentQueue_.clear();
    for (auto& r : components)
      if (Component* c = r.get()) DestroyComponentNow(*c);
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& r : objects)
      if (GameObject* g = r.get()) DestroyNow(*g);
  }
  graveyard_.clear();
  componentGraveyard_.clear();
  sceneGraveyard_.clear();
  if (registryHoles_ > 64 && registryHoles_ * 4 > registry_.size()) {
    std::erase(registry_, nullptr);
    // Erasing shifted the entries, so each component's stored index must be rewritten before
    // Unregister uses it again.
    for (std::size_t i = 0; i < registry_.size(); ++i) registry_[i]->registrySlot_ = i;
    registryHoles_ = 0;
  }
  CompactCalls();
}

// ------------------------------------------------------------------ scenes

void Engine::SetBuildList(std::vector<SceneEntry> scenes) { buildList_ = std::move(scenes); }

void Engine::UnloadActiveScene() {
  // Works on its own copy rather than FramePass, whose shared buffer a frame loop may be walking
  // when a system hook loads a scene.
  for (auto* s : std::vector(systems_)) s->OnSceneUnload();
  // Destroy the old scene's objects now (with callbacks); their memory is kept
  // until the end of the frame in case a caller is still running inside one.
  auto& roots = activeScene_->roots_;
  while (!roots.empty()) DestroyNow(*roots.front());
  sceneGraveyard_.push_back(std::move(activeScene_));
}

bool Engine::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    Debug::LogError(Format("Scene with build index {0} is not in the build list ({1} scenes); nothing loaded",
                           buildIndex, buildList_.size()));
    return false;
  }
  UnloadActiveScene();
  ++hierarchyVersion_;  // a new scene: its roots are new trees
  const SceneEntry& entry = buildList_[buildIndex];
  activeScene_ = std::make_unique<Scene>(entry.name, buildIndex, &persistentScene_->container());
  levelLoadTime_ = time_;
  Scene& scene = *activeScene_;
  // Build everything first, then inject, then run creation steps in order.
  entry.build(scene);
  scene.loaded_ = true;
  for (auto& root : scene.roots_) {
    root->SetWorld(&scene, true);
    root->RefreshActive(true);
  }
  // Every root offers its services before any component is injected, so a
  // component finds a service of a later root of the same scene.
  std::vector<GameObject*> roots;
  for (auto& r : scene.roots_) roots.push_back(r.get());
  scene.container().Inject(roots);
  std::vector<Ref<Component>> list;
  for (auto& root : scene.roots_) root->CollectStepped(list);
  SortByCreation(list);
  for (auto& r : list)
    if (Component* c = r.get()) Sync(*c);
  return true;
}

bool Engine::LoadSceneAsync(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    Debug::LogError(Format("Scene with build index {0} is not in the build list ({1} scenes); nothing loaded",
                           buildIndex, buildList_.size()));
    return false;
  }
  // The first request of a frame wins; later ones return false until it has been carried out.
  if (pendingLoad_ >= 0) return false;
  pendingLoad_ = buildIndex;
  return true;
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  if (object.parent_) object.transform().SetParent(nullptr, true);
  if (object.scene_ == persistentScene_.get() || !object.scene_) return;
  auto owned = object.scene_->TakeRoot(object);
  if (!owned) return;
  NoteHierarchyChange(object);
  object.scene_->container().MoveBindingsOf(object, persistentScene_->container());
  persistentScene_->roots_.push_back(std::move(owned));
  object.SetWorld(persistentScene_.get(), true);
}

// ----------------------------------------------------------------- objects

GameObject& Engine::CreateGameObject(std::string name) { return activeScene_->CreateGameObject(std::move(name)); }

GameObject& Engine::Spawn(std::unique_ptr<GameObject> root, Transform* parent, Container* container) {
  GameObject& ref = *root;
  Scene& scene = parent ? *parent->gameObject().scene() : *activeScene_;
  if (parent) {
    ref.parent_ = &parent->gameObject();
    ref.transform().Invalidate();
    parent->gameObject().children_.push_back(std::move(root));
    ref.SetWorld(&scene, parent->gameObject().inWorld());
    ref.RefreshActive(parent->gameObject().activeInHierarchy());
  } else {
    ref.parent_ = nullptr;
    ref.transform().Invalidate();
    scene.roots_.push_back(std::move(root));
    ref.SetWorld(&scene, scene.isLoaded());
    ref.RefreshActive(true);
  }
  NoteHierarchyChange(ref);
  if (container) container->Inject(ref);
  if (ref.inWorld()) SyncSubtree(ref, true);
  return ref;
}

void Engine::SetApplicationFocus(bool focused) {
  // What a focus change saves is one batch of writes, as a frame's are.
  WriteBatch writes;
  const std::size_t count = registry_.size();
  for (std::size_t i = 0; i < count; ++i)
    if (Component* c = registry_[i]; c && c->live_)
      Guarded(*c, "OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
}

void Engine::AddSystem(EngineSystem& system) {
  if (std::find(systems_.begin(), systems_.end(), &system) != systems_.end()) return;
  systems_.push_back(&system);
  ++systemsVersion_;
}

void Engine::RemoveSystem(EngineSystem& system) {
  if (std::erase(systems_, &system)) ++systemsVersion_;
}

}  // namespace engine
