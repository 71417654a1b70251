/*
 * Pairs a list ordered by last use with a hash index from each key to its list node, so that
 * finding, refreshing and dropping an entry need no search through the list. Lookups and inserts
 * move entries to the front; eviction takes them from the back. List, index and total cost must
 * change together under the mutex: one index entry per node, and a total equal to the sum of the
 * nodes' costs.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

namespace RuvoDesignKit {

/// A thread-safe cache that keeps at most `countLimit` entries and, when given, at most `totalCostLimit` of their
/// costs added up, dropping the least recently used first. A lookup counts as a use.
template <typename Key, typename Value, typename Hash = std::hash<Key>> class BoundedCache {
public:
    explicit BoundedCache(std::size_t countLimit, std::optional<std::size_t> totalCostLimit = std::nullopt)
        : countLimit_(countLimit), totalCostLimit_(totalCostLimit) {}

    // Hands out a copy, which stays valid after the entry is dropped. Not const, since a hit
    // reorders the list.
    [[nodiscard]] std::optional<Value> value(const Key& key) {
        const std::lock_guard lock(mutex_);
        const auto found = index_.find(key);
        if (found == index_.end()) {
            return std::nullopt;
        }
        // splice relinks the node without moving its contents, so the iterator in the index stays
        // valid.
        entries_.splice(entries_.begin(), entries_, found->second);
        return found->second->value;
    }

    void insert(const Key& key, Value value, std::size_t cost = 0) {
        const std::lock_guard lock(mutex_);
        // The old entry goes first, or its cost would be counted twice.
        if (const auto found = index_.find(key); found != index_.end()) {
            totalCost_ -= found->second->cost;
            entries_.erase(found->second);
            index_.erase(found);
        }
        entries_.push_front({key, std::move(value), cost});
        index_.emplace(key, entries_.begin());
        totalCost_ += cost;
        // With a cost limit of 10 and entries of 4 (older) and 5, adding 3 makes 12, so the 4 goes
        // and 8 remains. The new entry is not spared: a cost of 11, or a count limit of 0, empties
        // the cache.
        while (!entries_.empty() &&
               (entries_.size() > countLimit_ || (totalCostLimit_ && totalCost_ > *totalCostLimit_))) {
            totalCost_ -= entries_.back().cost;
            // The key is read from the node, so the index entry must go before the node does.
            index_.erase(entries_.back().key);
            entries_.pop_back();
        }
    }

    void removeAll() {
        const std::lock_guard lock(mutex_);
        entries_.clear();
        index_.clear();
        totalCost_ = 0;
    }

    [[nodiscard]] std::size_t count() const {
        const std::lock_guard lock(mutex_);
        return entries_.size();
    }

private:
    struct Entry {
        Key key;
        Value value;
        std::size_t cost;
    };

    const std::size_t countLimit_;
    const std::optional<std::size_t> totalCostLimit_;
    mutable std::mutex mutex_;
    /// Most recently used first; guarded by `mutex_`.
    std::list<Entry> entries_;
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> index_;
    std::size_t totalCost_ = 0;
};

} // namespace RuvoDesignKit
