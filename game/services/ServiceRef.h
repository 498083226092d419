#pragma once
// How components hold the run-long services (ads, analytics): the manager
// bound in the scene containers, else the service's null stand-in, which does
// nothing and says so once.  A component fills it in Inject:
//
//   void Inject(engine::Container& c) override { ads_ = c.Resolve<AdsManager>(); }
//   ...
//   ads_->ShowInter("after_level_i");
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"
#include "game/services/AdsService.h"
#include "game/services/AnalyticsService.h"

namespace game {

template <class Service, class Manager>
class ServiceRef {
 public:
  ServiceRef() = default;
  ServiceRef(Manager* manager) : manager_(manager) {}
  ServiceRef& operator=(Manager* manager) {
    manager_ = manager;
    return *this;
  }

  /// The bound manager, or the null service when none is bound or it is gone.
  Service& get() const {
    if (Manager* manager = manager_.get()) return *manager;
    return Service::Null();
  }
  Service* operator->() const { return &get(); }
  Service& operator*() const { return get(); }
  /// The manager itself; null when none is bound.
  Manager* manager() const { return manager_.get(); }

 private:
  engine::Ref<Manager> manager_;
};

namespace detail {
void RefuseService(engine::GameObject& object, const char* duplicateError);
void KeepAcrossLoads(engine::GameObject& object);
void DestroyServiceObject(engine::GameObject& object);
}  // namespace detail

/// The creation step every run-long service shares: the first of its type is
/// bound and kept across loads; a later one is refused with `duplicateError`
/// and destroyed.  False for the refused one.
template <class T>
bool ClaimService(T& self, const char* duplicateError) {
  T* bound = BoundService<T>();
  if (bound && bound != &self) {
    detail::RefuseService(self.gameObject(), duplicateError);
    return false;
  }
  BindService(self);
  detail::KeepAcrossLoads(self.gameObject());
  return true;
}

/// Destroys the bound T's object (at the end of the frame) and forgets it at once.
template <class T>
void DestroyService() {
  T* self = BoundService<T>();
  if (!self) return;
  ForgetService(*self);
  detail::DestroyServiceObject(self->gameObject());
}

class AdsManager;
class AnalyticsManager;
using AdsRef = ServiceRef<AdsService, AdsManager>;
using AnalyticsRef = ServiceRef<AnalyticsService, AnalyticsManager>;

/// Offers `self` to the container that injects its scene, unless a live T is
/// found through that container already (the first one stays the service).
template <class T>
void OfferService(T& self, engine::Container& container) {
  if (self.gameObject().activeInHierarchy() && !container.Resolve<T>()) container.template BindInstance<T>(self);
}

}  // namespace game
