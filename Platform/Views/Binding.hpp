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

    [[nodiscard]] T get() const { return get_(); }
    void set(T value) const { set_(std::move(value)); }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
};

} // namespace Platform::Views
