#pragma once

#include <Platform/Foundation/FieldTable.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace InboxSweepModuleDomain {

/// The addresses of a mail's To header, lower case, in header order with repeats.
class MailRecipients {
public:
    /// Splits at every "," (quotes and brackets are not special); a bare piece needs an at sign, a bracketed one
    /// gives the text between its first "<" and the next ">". An absent header is not known; a blank one is known
    /// and empty.
    explicit MailRecipients(const std::optional<std::string>& header);

    [[nodiscard]] const std::vector<std::string>& addresses() const { return addresses_; }
    [[nodiscard]] bool isKnown() const { return isKnown_; }

    /// Whether `address`, lower-cased, is among the addresses.
    [[nodiscard]] bool contains(std::string_view address) const;

private:
    std::vector<std::string> addresses_;
    bool isKnown_ = false;

public:
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::canonical>(field("addresses", &MailRecipients::addresses_),
                                                   field("isKnown", &MailRecipients::isKnown_));
    }();
    template <std::same_as<MailRecipients> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace InboxSweepModuleDomain
