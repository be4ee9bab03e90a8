#pragma once
// Multicast events. A subscriber adds and removes a handler by the pair (subscriber, member
// function), so "unsubscribes itself" works without keeping tokens around. Raising with no
// listeners does nothing; a handler removed during a raise is not called afterwards, and one added
// during a raise waits for the next raise.
#include <cstring>
#include <functional>
#include <vector>

namespace mf {

template <class... Args>
class Event {
public:
    template <class T>
    void Add(T* subscriber, void (T::*method)(Args...)) {
        Handler h;
        h.subscriber = subscriber;
        static_assert(sizeof(method) <= sizeof(h.methodKey), "member pointer too large");
        std::memcpy(h.methodKey, &method, sizeof(method));
        h.invoke = [](const Handler& self, Args... args) {
            void (T::*m)(Args...);
            std::memcpy(&m, self.methodKey, sizeof(m));
            (static_cast<T*>(self.subscriber)->*m)(args...);
        };
        handlers_.push_back(std::move(h));
    }
    template <class T>
    void Remove(T* subscriber, void (T::*method)(Args...)) {
        char key[sizeof(Handler::methodKey)] = {};
        std::memcpy(key, &method, sizeof(method));
        for (Handler& h : handlers_)
            if (h.subscriber == subscriber && std::memcmp(h.methodKey, key, sizeof(key)) == 0 && h.Live()) {
                h.Kill();
                break;
            }
        CompactIfIdle();
    }
    // A free-standing handler, removed by the owner it was added with.
    void Add(const void* owner, std::function<void(Args...)> fn) {
        Handler h;
        h.subscriber = const_cast<void*>(owner);
        h.function = std::move(fn);
        handlers_.push_back(std::move(h));
    }
    void RemoveAll(const void* owner) {
        for (Handler& h : handlers_)
            if (h.subscriber == owner) h.Kill();
        CompactIfIdle();
    }

    void Raise(Args... args) {
        ++raising_;
        const size_t count = handlers_.size();
        for (size_t i = 0; i < count; ++i) {
            if (!handlers_[i].Live()) continue;
            if (handlers_[i].invoke) {
                handlers_[i].invoke(handlers_[i], args...);
            } else {
                auto fn = handlers_[i].function;  // the handler may remove itself while running
                fn(args...);
            }
        }
        --raising_;
        CompactIfIdle();
    }

    size_t ListenerCount() const {
        size_t n = 0;
        for (const Handler& h : handlers_) n += h.Live();
        return n;
    }

private:
    struct Handler {
        void* subscriber = nullptr;
        char methodKey[16] = {};
        void (*invoke)(const Handler&, Args...) = nullptr;
        std::function<void(Args...)> function;
        bool dead = false;
        bool Live() const { return !dead; }
        void Kill() { dead = true; }
    };
    void CompactIfIdle() {
        if (raising_ > 0) return;
        std::erase_if(handlers_, [](const Handler& h) { return h.dead; });
    }

    std::vector<Handler> handlers_;
    int raising_ = 0;
};

}  // namespace mf
