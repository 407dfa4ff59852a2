#pragma once

#include "core/providers/async_value.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <utility>

// A list shared by the screens that show it. It loads only while someone holds a
// subscription, loads again on reload(), and drops its value when the last subscriber
// goes. Reloads requested together are served by one load; a load started before a
// newer request is dropped by its generation number.
template <typename T> class ListProvider {
public:
    using Load = std::function<T()>;
    using Listener = std::function<void(const AsyncValue<T>&)>;

    // Ends the subscription when destroyed.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(std::weak_ptr<ListProvider*> owner, int id) : _owner(std::move(owner)), _id(id) {}
        Subscription(Subscription&& other) noexcept { *this = std::move(other); }
        Subscription& operator=(Subscription&& other) noexcept {
            end();
            _owner = std::move(other._owner);
            _id = other._id;
            other._owner.reset();
            return *this;
        }
        ~Subscription() { end(); }

    private:
        void end() {
            if (const auto owner = _owner.lock())
                (*owner)->unsubscribe(_id);
            _owner.reset();
        }

        std::weak_ptr<ListProvider*> _owner;
        int _id = 0;
    };

    explicit ListProvider(Load load) : _load(std::move(load)) {}
    ListProvider(const ListProvider&) = delete;
    ListProvider& operator=(const ListProvider&) = delete;

    Subscription subscribe(Listener listener) {
        const int id = ++_lastId;
        const bool first = _listeners.empty();
        _listeners.emplace(id, std::move(listener));
        if (first)
            reload();
        return Subscription(_self, id);
    }

    const AsyncValue<T>& value() const { return _value; }
    bool watched() const { return !_listeners.empty(); }
    // How many loads have run; lets a caller see that nothing was queried.
    int loads() const { return _loads; }

    void reload() {
        if (!watched())
            return;
        const int generation = ++_generation;
        QTimer::singleShot(0, &_context, [this, generation] { run(generation); });
    }

private:
    void unsubscribe(int id) {
        _listeners.erase(id);
        if (_listeners.empty()) {
            ++_generation;
            _value = {};
        }
    }

    void run(int generation) {
        if (generation != _generation || !watched())
            return;
        ++_loads;
        AsyncValue<T> next;
        try {
            next.data = _load();
        } catch (const std::exception& error) {
            next.error = std::current_exception();
            next.errorText = error.what();
        }
        _value = std::move(next);
        const auto listeners = _listeners;
        for (const auto& [id, listener] : listeners)
            listener(_value);
    }

    Load _load;
    std::map<int, Listener> _listeners;
    AsyncValue<T> _value;
    int _generation = 0;
    int _lastId = 0;
    int _loads = 0;
    QObject _context;
    std::shared_ptr<ListProvider*> _self = std::make_shared<ListProvider*>(this);
};
