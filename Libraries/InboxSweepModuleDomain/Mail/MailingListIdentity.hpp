#pragma once

#include <Platform/Foundation/Hasher.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace InboxSweepModuleDomain {

/// The mailing list a mail belongs to, as far as its record tells.
class MailingListIdentity {
public:
    /// The name of a list, held in lower case.
    class Token {
    public:
        explicit Token(std::string_view value);

        [[nodiscard]] const std::string& value() const { return value_; }

        friend bool operator==(const Token& a, const Token& b) {
            return Platform::Foundation::Unicode::equivalent(a.value_, b.value_);
        }

    private:
        std::string value_;
    };

    /// `absent`: the record says the mail is on no list; `unknown`: the record cannot tell.
    enum class Case { known, absent, unknown };

    [[nodiscard]] static MailingListIdentity known(Token token) { return MailingListIdentity(std::move(token)); }
    [[nodiscard]] static MailingListIdentity absent() { return MailingListIdentity(Case::absent); }
    [[nodiscard]] static MailingListIdentity unknown() { return MailingListIdentity(Case::unknown); }

    [[nodiscard]] Case kind() const { return kind_; }
    /// The token of `known`.
    [[nodiscard]] const std::optional<Token>& token() const { return token_; }

    friend bool operator==(const MailingListIdentity&, const MailingListIdentity&) = default;

private:
    explicit MailingListIdentity(Token token) : kind_(Case::known), token_(std::move(token)) {}
    explicit MailingListIdentity(Case kind) : kind_(kind) {}

    Case kind_;
    std::optional<Token> token_;
};

} // namespace InboxSweepModuleDomain

template <> struct std::hash<InboxSweepModuleDomain::MailingListIdentity::Token> {
    std::size_t operator()(const InboxSweepModuleDomain::MailingListIdentity::Token& token) const {
        return Platform::Foundation::Unicode::canonicalHash(token.value());
    }
};

template <> struct std::hash<InboxSweepModuleDomain::MailingListIdentity> {
    /// The case ordinal, then the token of `known`.
    std::size_t operator()(const InboxSweepModuleDomain::MailingListIdentity& identity) const {
        Platform::Foundation::Hasher hasher;
        hasher.combine(identity.kind());
        if (const auto& token = identity.token()) {
            hasher.combine(token->value());
        }
        return hasher.finalize();
    }
};
