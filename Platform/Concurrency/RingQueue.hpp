#pragma once

#include <cstddef>
#include <memory>
#include <utility>

namespace Platform::Concurrency {

/// A first-in first-out queue in one circular block that keeps its room once emptied, for queues that are filled
/// and drained all the time. A deque allocates a block per element of over 512 bytes and frees it when the element
/// leaves; when the two ends are on different threads, every such block is freed by a thread that did not allocate
/// it, which costs both sides a lock in the allocator.
template <typename T> class RingQueue {
public:
    RingQueue() noexcept = default;
    RingQueue(RingQueue&& other) noexcept
        : slots_(std::exchange(other.slots_, nullptr)), capacity_(std::exchange(other.capacity_, 0)),
          head_(std::exchange(other.head_, 0)), size_(std::exchange(other.size_, 0)) {}
    RingQueue& operator=(RingQueue&& other) noexcept {
        RingQueue(std::move(other)).swap(*this);
        return *this;
    }
    RingQueue(const RingQueue&) = delete;
    RingQueue& operator=(const RingQueue&) = delete;
    ~RingQueue() {
        clear();
        std::allocator<T>().deallocate(slots_, capacity_);
    }

    [[nodiscard]] bool empty() const noexcept { return size_ == 0; }
    [[nodiscard]] std::size_t size() const noexcept { return size_; }
    [[nodiscard]] std::size_t capacity() const noexcept { return capacity_; }

    [[nodiscard]] T& front() noexcept { return slots_[head_]; }

    void push_back(T&& element) {
        if (size_ == capacity_) {
            grow();
        }
        std::construct_at(slots_ + wrapped(head_ + size_), std::move(element));
        ++size_;
    }

    /// As `push_back` of an element made of `arguments`, made in its place.
    template <typename... Arguments> void emplace_back(Arguments&&... arguments) {
        if (size_ == capacity_) {
            grow();
        }
        std::construct_at(slots_ + wrapped(head_ + size_), std::forward<Arguments>(arguments)...);
        ++size_;
    }

    void pop_front() noexcept {
        std::destroy_at(slots_ + head_);
        head_ = wrapped(head_ + 1);
        if (--size_ == 0) {
            head_ = 0;
        }
    }

    void clear() noexcept {
        while (size_ > 0) {
            pop_front();
        }
    }

    /// Gives back the room of an empty queue that once grew large, so that one burst does not pin its peak.
    void trimIfEmpty(std::size_t keptCapacity) noexcept {
        if (size_ == 0 && capacity_ > keptCapacity) {
            std::allocator<T>().deallocate(std::exchange(slots_, nullptr), std::exchange(capacity_, 0));
            head_ = 0;
        }
    }

    void swap(RingQueue& other) noexcept {
        std::swap(slots_, other.slots_);
        std::swap(capacity_, other.capacity_);
        std::swap(head_, other.head_);
        std::swap(size_, other.size_);
    }

private:
    // The capacity is a power of two, so wrapping is a mask.
    [[nodiscard]] std::size_t wrapped(std::size_t index) const noexcept { return index & (capacity_ - 1); }

    void grow() {
        const std::size_t capacity = capacity_ == 0 ? 8 : capacity_ * 2;
        T* slots = std::allocator<T>().allocate(capacity);
        std::size_t moved = 0;
        try {
            for (; moved < size_; ++moved) {
                std::construct_at(slots + moved, std::move_if_noexcept(slots_[wrapped(head_ + moved)]));
            }
        } catch (...) {
            std::destroy(slots, slots + moved);
            std::allocator<T>().deallocate(slots, capacity);
            throw;
        }
        const std::size_t size = size_;
        clear();
        std::allocator<T>().deallocate(slots_, capacity_);
        slots_ = slots;
        capacity_ = capacity;
        head_ = 0;
        size_ = size;
    }

    T* slots_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
};

} // namespace Platform::Concurrency
