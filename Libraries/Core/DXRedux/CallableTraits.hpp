/*
 * Takes a callable's signature apart at compile time. The primary template passes the type of the
 * call operator to the matching member-pointer form, which drops the class and qualifiers and
 * inherits from the plain function-pointer form, where the results are defined.
 */
#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>

namespace DXRedux {

/// Result and parameter types of a function object with one non-template call operator, or of a function pointer.
template <typename F> struct CallableTraits : CallableTraits<decltype(&std::remove_cvref_t<F>::operator())> {};

template <typename R, typename... Args> struct CallableTraits<R (*)(Args...)> {
    using Result = R;
    // Counts from 0 and keeps references: for `void (*)(int, const A&)`, `Argument<1>` is `const
    // A&`.
    template <std::size_t I> using Argument = std::tuple_element_t<I, std::tuple<Args...>>;
    static constexpr std::size_t arity = sizeof...(Args);
};

template <typename R, typename... Args>
struct CallableTraits<R (*)(Args...) noexcept> : CallableTraits<R (*)(Args...)> {};

template <typename C, typename R, typename... Args>
struct CallableTraits<R (C::*)(Args...)> : CallableTraits<R (*)(Args...)> {};
// Lambdas not marked `mutable` match here, or below when `noexcept`.
template <typename C, typename R, typename... Args>
struct CallableTraits<R (C::*)(Args...) const> : CallableTraits<R (*)(Args...)> {};
template <typename C, typename R, typename... Args>
struct CallableTraits<R (C::*)(Args...) noexcept> : CallableTraits<R (*)(Args...)> {};
template <typename C, typename R, typename... Args>
struct CallableTraits<R (C::*)(Args...) const noexcept> : CallableTraits<R (*)(Args...)> {};

} // namespace DXRedux
