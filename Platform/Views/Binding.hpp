#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace Platform::Views {

/// A place the caller owns, handed to a view as a way to read and write it.
template <typename T> class Binding {
public:
    Binding(std::function<T()> get, std::function<void(T)> set) : get_(std::move(get)), set_(std::move(set)) {}

    /// A binding that always reads `value` and drops writes.
    [[nodiscard]] static Binding constant(T value) {
        return Binding([value = std::move(value)] { return value; }, [](T) {});
    }

    /// A binding into an object held weakly: `read(owner)` and `write(owner, value)` while it lives; afterwards
    /// reads `fallback` and drops writes.
    template <typename Owner, typename Read, typename Write>
    [[nodiscard]] static Binding weakly(std::weak_ptr<Owner> owner, Read read, Write write, T fallback = T{}) {
        return Binding(
            [owner, read = std::move(read), fallback = std::move(fallback)]() -> T {
                const auto alive = owner.lock();
                return alive ? T(read(*alive)) : fallback;
            },
            [owner, write = std::move(write)](T value) {
                if (const auto alive = owner.lock()) {
                    write(*alive, std::move(value));
                }
            });
    }

    [[nodiscard]] T get() const { return get_(); }
    void set(T value) const { set_(std::move(value)); }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
};

} // namespace Platform::Views
