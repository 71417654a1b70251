/*
 * Hands a descriptor number from owner to owner so that one object at a time answers for it, with
 * -1 marking an object that holds none.
 */
#pragma once

#include <utility>

namespace Platform::ProcessIdentity {

/// Owns one file descriptor and closes it when it goes.
class UniqueDescriptor {
public:
    UniqueDescriptor() = default;
    explicit UniqueDescriptor(int descriptor) noexcept : descriptor_(descriptor) {}
    UniqueDescriptor(UniqueDescriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    UniqueDescriptor& operator=(UniqueDescriptor&& other) noexcept {
        // Without this test a self-move would reset the descriptor first and then keep nothing.
        if (this != &other) {
            reset();
            descriptor_ = std::exchange(other.descriptor_, -1);
        }
        return *this;
    }
    UniqueDescriptor(const UniqueDescriptor&) = delete;
    UniqueDescriptor& operator=(const UniqueDescriptor&) = delete;
    ~UniqueDescriptor() { reset(); }

    [[nodiscard]] int get() const noexcept { return descriptor_; }
    // Zero is a legal descriptor, so only negative numbers count as empty.
    [[nodiscard]] bool isValid() const noexcept { return descriptor_ >= 0; }
    void reset() noexcept;

private:
    int descriptor_ = -1;
};

} // namespace Platform::ProcessIdentity
