#pragma once

#include <Platform/Publishers/Cancellable.hpp>

#include <cstddef>
#include <mutex>
#include <vector>

namespace Platform::Publishers {

/// A bag of cancellables that cancels every member when it is emptied or destroyed. Safe to use from any thread.
class CancellableSet {
public:
    CancellableSet() = default;
    CancellableSet(const CancellableSet&) = delete;
    CancellableSet& operator=(const CancellableSet&) = delete;
    ~CancellableSet() { removeAll(); }

    void insert(AnyCancellable cancellable) {
        std::lock_guard lock(mutex_);
        members_.push_back(std::move(cancellable));
    }
    /// Cancels every member and empties the set.
    void removeAll() {
        std::vector<AnyCancellable> members;
        {
            std::lock_guard lock(mutex_);
            members.swap(members_);
        }
        // Cancelled outside the lock: a cancellation may run code that stores into this set again.
        members.clear();
    }
    [[nodiscard]] std::size_t size() const {
        std::lock_guard lock(mutex_);
        return members_.size();
    }
    [[nodiscard]] bool empty() const { return size() == 0; }

private:
    mutable std::mutex mutex_;
    std::vector<AnyCancellable> members_; // guarded by mutex_
};

inline void AnyCancellable::store(CancellableSet& set) {
    set.insert(std::move(*this));
}

} // namespace Platform::Publishers
