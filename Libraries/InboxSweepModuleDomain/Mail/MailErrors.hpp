#pragma once

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <string>
#include <string_view>

namespace InboxSweepModuleDomain {

namespace detail {

/// The cases shared by the provider's and the action performer's failures; `Derived` keeps the two apart.
template <typename Derived> class MailServiceFailure : public Platform::Core::Error {
public:
    enum class Case { failed, rateLimited, unauthorized, cancelled };

    /// `reason` is a short snake_case text chosen by the adapter.
    [[nodiscard]] static Derived failed(std::string reason) { return Derived(Case::failed, std::move(reason)); }
    [[nodiscard]] static Derived rateLimited() { return Derived(Case::rateLimited, {}); }
    [[nodiscard]] static Derived unauthorized() { return Derived(Case::unauthorized, {}); }
    [[nodiscard]] static Derived cancelled() { return Derived(Case::cancelled, {}); }

    [[nodiscard]] Case kind() const { return kind_; }
    /// The reason of `failed`; empty otherwise.
    [[nodiscard]] const std::string& reason() const { return reason_; }

    /// The case name; "failed(reason)" for `failed`.
    [[nodiscard]] std::string description() const override {
        switch (kind_) {
        case Case::failed:
            return "failed(" + reason_ + ")";
        case Case::rateLimited:
            return "rateLimited";
        case Case::unauthorized:
            return "unauthorized";
        case Case::cancelled:
            return "cancelled";
        }
        return "failed";
    }

    friend bool operator==(const Derived& a, const Derived& b) {
        return a.kind_ == b.kind_ && Platform::Foundation::Unicode::equivalent(a.reason_, b.reason_);
    }

protected:
    MailServiceFailure(Case kind, std::string reason) : kind_(kind), reason_(std::move(reason)) {}

private:
    Case kind_;
    std::string reason_;
};

} // namespace detail

/// A failure of the mail provider (counting, listing, detailing, refreshing, reading).
class MailProviderError final : public detail::MailServiceFailure<MailProviderError> {
    friend class detail::MailServiceFailure<MailProviderError>;
    using MailServiceFailure::MailServiceFailure;
};

/// A failure of a cleanup write (trash, archive, draft deletion, mark read, unsubscribe).
class MailActionError final : public detail::MailServiceFailure<MailActionError> {
    friend class detail::MailServiceFailure<MailActionError>;
    using MailServiceFailure::MailServiceFailure;
};

/// A failure of sign-in or unlinking.
class MailAuthError final : public Platform::Core::Error {
public:
    enum class Case { failed, cancelled, insufficientScope, sessionInvalid };

    [[nodiscard]] static MailAuthError failed(std::string reason) {
        return MailAuthError(Case::failed, std::move(reason));
    }
    /// The user cancelled or refused the sign-in.
    [[nodiscard]] static MailAuthError cancelled() { return MailAuthError(Case::cancelled, {}); }
    /// Not every permission the feature needs was granted.
    [[nodiscard]] static MailAuthError insufficientScope() { return MailAuthError(Case::insufficientScope, {}); }
    [[nodiscard]] static MailAuthError sessionInvalid() { return MailAuthError(Case::sessionInvalid, {}); }

    [[nodiscard]] Case kind() const { return kind_; }
    [[nodiscard]] const std::string& reason() const { return reason_; }

    [[nodiscard]] std::string description() const override;

    friend bool operator==(const MailAuthError& a, const MailAuthError& b) {
        return a.kind_ == b.kind_ && Platform::Foundation::Unicode::equivalent(a.reason_, b.reason_);
    }

private:
    MailAuthError(Case kind, std::string reason) : kind_(kind), reason_(std::move(reason)) {}

    Case kind_;
    std::string reason_;
};

} // namespace InboxSweepModuleDomain
