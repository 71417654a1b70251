#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace MailboxGateway {

/// An error's domain, integer code and the error that caused it, read from any caught error:
/// - `std::system_error` (and `std::filesystem_error`) of the generic or system category: "posix" and the errno;
///   of another category: that category's name and the value;
/// - `Platform::HTTP::URLError`: "url" and the URL-loading error's negative code;
/// - `Platform::SignIn::SignInError`: the domain and code it carries;
/// - anything else: its demangled dynamic type name and 0.
/// The underlying error is the one the error carries (a URL error's, a sign-in error's), else the one nested with
/// `std::throw_with_nested`.
struct ErrorIdentity {
    static constexpr std::string_view posixDomain = "posix";
    static constexpr std::string_view urlDomain = "url";

    std::string domain;
    std::int64_t code = 0;
    std::exception_ptr underlying;

    [[nodiscard]] static ErrorIdentity identify(const std::exception_ptr& error);
};

/// The demangled name of the exception's dynamic type; that of the wrapped type for one thrown with
/// `std::throw_with_nested`.
[[nodiscard]] std::string dynamicTypeName(const std::exception_ptr& error);

} // namespace MailboxGateway
