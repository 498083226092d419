#pragma once
// Multicast callback.  Listeners are called in subscription order; a raise calls
// the listeners present when it began; a listener may remove itself or others
// (they are skipped) or add new ones (they wait for the next raise) during a
// raise.  A listener bound to an owner object is dropped once that owner is
// destroyed, so a callback never runs on a freed component.
//
// A member function of an owner may also be subscribed by identity, the pair
// (owner, method), and later removed by naming the same pair again, also from
// inside the raise that is calling it.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <typeinfo>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

/// Identifies one subscription; Unsubscribe with it.  Safe to use after the
/// event itself is gone.
class Connection {
 public:
  Connection() = default;
  void Disconnect();
  bool Connected() const;

 private:
  template <class...>
  friend class Event;
  struct Source {
    virtual ~Source() = default;
    virtual void Remove(std::uint64_t id) = 0;
    virtual bool Has(std::uint64_t id) const = 0;
  };
  Connection(std::weak_ptr<Source> source, std::uint64_t id) : source_(std::move(source)), id_(id) {}
  std::weak_ptr<Source> source_;
  std::uint64_t id_ = 0;
};

/// Disconnects when it goes out of scope or is reassigned.
class ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(Connection c) : c_(std::move(c)) {}
  ScopedConnection(ScopedConnection&& o) noexcept : c_(std::exchange(o.c_, {})) {}
  ScopedConnection& operator=(ScopedConnection&& o) noexcept {
    if (this != &o) {
      c_.Disconnect();
      c_ = std::exchange(o.c_, {});
    }
    return *this;
  }
  ~ScopedConnection() { c_.Disconnect(); }
  void Disconnect() { c_.Disconnect(); }

 private:
  Connection c_;
};

/// The identity of a listener given as (owner, member function).
struct ListenerKey {
  const void* target = nullptr;
  const std::type_info* type = nullptr;  // of the member-function pointer
  std::array<unsigned char, 2 * sizeof(void*)> method{};

  template <class T, class M>
  static ListenerKey Of(const T& owner, M method) {
    static_assert(sizeof(M) <= sizeof(ListenerKey::method), "member-function pointer too large for a key");
    ListenerKey k;
    k.target = static_cast<const void*>(&owner);
    k.type = &typeid(M);
    std::memcpy(k.method.data(), &method, sizeof(M));
    return k;
  }
  bool Valid() const { return target != nullptr; }
  bool operator==(const ListenerKey& o) const {
    return target == o.target && type && o.type && *type == *o.type && method == o.method;
  }
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : impl_(std::make_shared<Impl>()) { impl_->self = impl_; }
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  Connection Subscribe(Handler handler) { return impl_->Add(std::move(handler), {}); }
  /// Subscribes for as long as `owner` lives.
  Connection Subscribe(const Object& owner, Handler handler) {
    return impl_->Add(std::move(handler), owner.life());
  }
  void Unsubscribe(Connection& c) { c.Disconnect(); }

  /// Subscribes `owner.method`, identified by that pair, for as long as `owner` lives.
  template <class T>
  Connection Subscribe(T& owner, void (T::*method)(Args...)) {
    return impl_->Add([&owner, method](Args... args) { (owner.*method)(args...); }, owner.life(),
                      ListenerKey::Of(owner, method));
  }
  /// Removes the latest subscription of `owner.method`; false when there is none.
  template <class T>
  bool Unsubscribe(const T& owner, void (T::*method)(Args...)) {
    return impl_->RemoveKey(ListenerKey::Of(owner, method));
  }
  /// Whether `owner.method` is subscribed.
  template <class T>
  bool IsSubscribed(const T& owner, void (T::*method)(Args...)) const {
    return impl_->HasKey(ListenerKey::Of(owner, method));
  }

  // The copy keeps the listener list alive should a listener destroy the event's owner.
  void Invoke(Args... args) const {
    auto keep = impl_;
    keep->Raise(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

  std::size_t ListenerCount() const { return impl_->Count(); }
  void Clear() { impl_->Clear(); }

 protected:
  /// For controls whose run-time listeners follow their own handlers: a
  /// trailing listener is called after every other one present at the raise.
  template <class T>
  Connection SubscribeTrailing(T& owner, void (T::*method)(Args...)) {
    return impl_->Add([&owner, method](Args... args) { (owner.*method)(args...); }, owner.life(),
                      ListenerKey::Of(owner, method), true);
  }

 private:
  struct Entry {
    std::uint64_t id;
    Handler handler;
    std::weak_ptr<ObjectLife> owner;
    bool owned;
    ListenerKey key;
    bool trailing = false;
    bool removed = false;
  };

  struct Impl : Connection::Source {
    std::vector<std::unique_ptr<Entry>> entries;
    std::uint64_t nextId = 1;
    int raising = 0;
    bool dirty = false;
    bool trailers = false;  // some listener is trailing: raises take two passes

    Connection Add(Handler h, std::weak_ptr<ObjectLife> owner, ListenerKey key = {}, bool trailing = false) {
      bool owned = !owner.expired();
      auto id = nextId++;
      entries.push_back(
          std::make_unique<Entry>(Entry{id, std::move(h), std::move(owner), owned, key, trailing}));
      trailers = trailers || trailing;
      return Connection(self, id);
    }
    bool RemoveKey(const ListenerKey& key) {
      for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        Entry& e = **it;
        if (e.removed || !e.key.Valid() || !(e.key == key)) continue;
        e.removed = true;
        dirty = true;
        Compact();
        return true;
      }
      return false;
    }
    bool HasKey(const ListenerKey& key) const {
      for (auto& e : entries)
        if (!e->removed && e->key.Valid() && e->key == key && Live(*e)) return true;
      return false;
    }
    void Remove(std::uint64_t id) override {
      for (auto& e : entries)
        if (e->id == id && !e->removed) {
          e->removed = true;
          dirty = true;
        }
      Compact();
    }
    bool Has(std::uint64_t id) const override {
      for (auto& e : entries)
        if (e->id == id && !e->removed) return true;
      return false;
    }
    std::size_t Count() const {
      std::size_t n = 0;
      for (auto& e : entries)
        if (!e->removed && Live(*e)) ++n;
      return n;
    }
    void Clear() {
      for (auto& e : entries) e->removed = true;
      dirty = true;
      Compact();
    }
    static bool Live(const Entry& e) {
      if (!e.owned) return true;
      auto life = e.owner.lock();
      return life && life->alive;
    }
    void Raise(Args... args) {
      ++raising;
      // Entries are heap-allocated, so adding during a call leaves this one in place.
      const std::size_t count = entries.size();
      const bool twoPasses = trailers;
      for (int pass = 0; pass < (twoPasses ? 2 : 1); ++pass)
        for (std::size_t i = 0; i < count; ++i) {
          Entry& e = *entries[i];
          if (e.removed || (twoPasses && e.trailing != (pass == 1))) continue;
          if (!Live(e)) {
            e.removed = true;
            dirty = true;
            continue;
          }
          e.handler(args...);
        }
      --raising;
      Compact();
    }
    void Compact() {
      if (raising > 0 || !dirty) return;
      std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return e->removed; });
      dirty = false;
    }
    std::weak_ptr<Impl> self;
  };

  std::shared_ptr<Impl> impl_;
};

inline void Connection::Disconnect() {
  if (auto s = source_.lock()) s->Remove(id_);
  source_.reset();
}

inline bool Connection::Connected() const {
  auto s = source_.lock();
  return s && s->Has(id_);
}

}  // namespace engine
