#pragma once

#include <Platform/Core/Error.hpp>

#include <concepts>
#include <exception>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>

namespace RuvoFoundationExtensions {

/// The readable name of a type, as the compiler spells it after demangling ("int", "std::string",
/// "std::vector<int, std::allocator<int> >").
[[nodiscard]] std::string readableTypeName(const std::type_info& type);

template <typename T> [[nodiscard]] std::string readableTypeName() {
    return readableTypeName(typeid(T));
}

/// The failure of unwrapping an absent optional value with `get()`.
class OptionalFailure final : public Platform::Core::Error {
public:
    enum class Kind { missingOptionalValue };

    [[nodiscard]] static OptionalFailure missingOptionalValue(std::string typeName) {
        return OptionalFailure(Kind::missingOptionalValue, std::move(typeName));
    }

    [[nodiscard]] Kind kind() const { return kind_; }
    /// The name of the wrapped type.
    [[nodiscard]] const std::string& typeName() const { return typeName_; }
    /// "Missing optional value of type " followed by the type name.
    [[nodiscard]] std::string description() const override { return "Missing optional value of type " + typeName_; }

    friend bool operator==(const OptionalFailure& a, const OptionalFailure& b) {
        return a.kind_ == b.kind_ && a.typeName_ == b.typeName_;
    }

private:
    OptionalFailure(Kind kind, std::string typeName) : kind_(kind), typeName_(std::move(typeName)) {}

    Kind kind_;
    std::string typeName_;
};

/// The wrapped value; throws `OptionalFailure::missingOptionalValue` naming `T` when there is none.
template <typename T> [[nodiscard]] T& get(std::optional<T>& optional) {
    if (!optional) {
        throw OptionalFailure::missingOptionalValue(readableTypeName<T>());
    }
    return *optional;
}

template <typename T> [[nodiscard]] const T& get(const std::optional<T>& optional) {
    if (!optional) {
        throw OptionalFailure::missingOptionalValue(readableTypeName<T>());
    }
    return *optional;
}

template <typename T> [[nodiscard]] T get(std::optional<T>&& optional) {
    if (!optional) {
        throw OptionalFailure::missingOptionalValue(readableTypeName<T>());
    }
    return std::move(*optional);
}

/// The wrapped value; throws `error` when there is none. Of an rvalue optional the value is moved out, so the result
/// never refers into a temporary.
template <typename T, typename E>
requires std::derived_from<E, std::exception>
[[nodiscard]] T& get(std::optional<T>& optional, E error) {
    if (!optional) {
        throw std::move(error);
    }
    return *optional;
}

template <typename T, typename E>
requires std::derived_from<E, std::exception>
[[nodiscard]] const T& get(const std::optional<T>& optional, E error) {
    if (!optional) {
        throw std::move(error);
    }
    return *optional;
}

template <typename T, typename E>
requires std::derived_from<E, std::exception>
[[nodiscard]] T get(std::optional<T>&& optional, E error) {
    if (!optional) {
        throw std::move(error);
    }
    return std::move(*optional);
}

} // namespace RuvoFoundationExtensions
