#pragma once

#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/FieldTable.hpp>

#include <string>
#include <string_view>

namespace InboxSweepModuleDomain {

/// A connected mail account. Equal only with the same address and the same connection instant; the accounts
/// registry compares addresses alone.
class EmailAccount {
public:
    /// Lower-cases `email`.
    EmailAccount(std::string_view email, Platform::Foundation::Date connectedAt);

    [[nodiscard]] const std::string& email() const { return email_; }
    [[nodiscard]] Platform::Foundation::Date connectedAt() const { return connectedAt_; }

private:
    std::string email_;
    Platform::Foundation::Date connectedAt_;

public:
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::canonical>(field("email", &EmailAccount::email_),
                                                   field("connectedAt", &EmailAccount::connectedAt_));
    }();
    template <std::same_as<EmailAccount> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace InboxSweepModuleDomain

template <>
struct std::hash<InboxSweepModuleDomain::EmailAccount>
    : Platform::Foundation::FieldTableHash<InboxSweepModuleDomain::EmailAccount> {};
