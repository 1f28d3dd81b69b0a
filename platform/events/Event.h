#pragma once
/// Ordered subscriber lists. A subscriber is named by a key (its object and, for member
/// functions, the method), so "is it already subscribed" and unsubscribe work by key.
/// Raising calls the list as it stood when the raise began (as multicast delegates do):
/// subscribing or unsubscribing during a raise changes the next raise, never the current
/// one, except that subscribers whose owning object has been destroyed are skipped.

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/Ref.h"

namespace ash {

struct SubscriberKey {
    const void* target = nullptr;
    unsigned char method[sizeof(void (Object::*)()) * 2] = {};
    bool operator==(const SubscriberKey& o) const {
        return target == o.target && std::memcmp(method, o.method, sizeof method) == 0;
    }
    /// A key for a member function of an object.
    template <class C, class M>
    static SubscriberKey Of(const C* obj, M method) {
        static_assert(sizeof(M) <= sizeof(SubscriberKey::method));
        SubscriberKey k;
        k.target = obj;
        std::memcpy(k.method, &method, sizeof(M));
        return k;
    }
    /// A key for a plain tag (any address the caller owns).
    static SubscriberKey Tag(const void* tag) {
        SubscriberKey k;
        k.target = tag;
        return k;
    }
};

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    /// Appends a subscriber (duplicates are allowed, as with delegates).
    void Subscribe(const SubscriberKey& key, Fn fn, const Object* owner = nullptr) {
        entries_.push_back({key, std::move(fn), owner ? owner->life() : nullptr, owner != nullptr});
    }
    /// Member function of an object; the subscription is skipped once the object dies.
    template <class C, class R, class... P>
    void Subscribe(C* obj, R (C::*method)(P...)) {
        const Object* owner = nullptr;
        if constexpr (std::is_base_of_v<Object, C>) owner = obj;
        Subscribe(SubscriberKey::Of(obj, method), [obj, method](Args... a) { (obj->*method)(a...); }, owner);
    }
    /// Removes the last subscription with this key (as delegate removal does).
    void Unsubscribe(const SubscriberKey& key) {
        for (size_t i = entries_.size(); i-- > 0;)
            if (entries_[i].key == key) {
                entries_.erase(entries_.begin() + static_cast<long>(i));
                return;
            }
    }
    template <class C, class R, class... P>
    void Unsubscribe(C* obj, R (C::*method)(P...)) {
        Unsubscribe(SubscriberKey::Of(obj, method));
    }
    bool Contains(const SubscriberKey& key) const {
        for (const auto& e : entries_)
            if (e.key == key) return true;
        return false;
    }
    template <class C, class R, class... P>
    bool Contains(C* obj, R (C::*method)(P...)) const {
        return Contains(SubscriberKey::Of(obj, method));
    }
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

    /// Calls every subscriber in subscription order; nothing when there is none.
    void Raise(Args... args) const {
        if (entries_.empty()) return;
        auto snapshot = entries_;
        for (const auto& e : snapshot) {
            if (e.owned && (!e.owner || !e.owner->target)) continue;
            e.fn(args...);
        }
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    struct Entry {
        SubscriberKey key;
        Fn fn;
        std::shared_ptr<LifeBlock> owner;
        bool owned;
    };
    std::vector<Entry> entries_;
};

}  // namespace ash
