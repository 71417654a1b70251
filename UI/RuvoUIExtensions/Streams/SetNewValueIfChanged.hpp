#pragma once

#include <Platform/Concurrency/Observation.hpp>
#include <Platform/Views/Binding.hpp>

#include <concepts>
#include <type_traits>
#include <utility>

namespace RuvoUIExtensions {

namespace detail {

/// How a member of an object is read and written: an observed member through its accessors, a plain one directly.
template <typename Member> struct MemberAccess {
    using Value = Member;
    static const Value& read(const Member& member) { return member; }
    static void write(Member& member, Value value) { member = std::move(value); }
};

template <typename T> struct MemberAccess<Platform::Concurrency::Observed<T>> {
    using Value = T;
    static Value read(const Platform::Concurrency::Observed<T>& member) { return member.get(); }
    static void write(Platform::Concurrency::Observed<T>& member, Value value) { member.set(std::move(value)); }
};

} // namespace detail

// Writes that change nothing notify nobody: each form reads the place, compares by the type's `==` and writes only
// when the value differs.

/// An observed value.
template <std::equality_comparable T>
void setNewValueIfChanged(std::type_identity_t<T> value, Platform::Concurrency::Observed<T>& place) {
    if (!(place.get() == value)) {
        place.set(std::move(value));
    }
}

/// A member of an object, plain or observed.
template <typename Object, typename Member>
requires(!std::is_function_v<Member>) &&
    std::equality_comparable<typename detail::MemberAccess<Member>::Value> void setNewValueIfChanged(
        typename detail::MemberAccess<Member>::Value value, Object& object, Member Object::*member) {
    using Access = detail::MemberAccess<Member>;
    if (!(Access::read(object.*member) == value)) {
        Access::write(object.*member, std::move(value));
    }
}

/// A binding, focus bindings (bindings of a hashable value) included.
template <std::equality_comparable T>
void setNewValueIfChanged(std::type_identity_t<T> value, const Platform::Views::Binding<T>& binding) {
    if (!(binding.get() == value)) {
        binding.set(std::move(value));
    }
}

} // namespace RuvoUIExtensions
