#pragma once

#include <InboxSweepModuleDomain/Mail/Sender.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace InboxSweepModuleDomain {

/// Sender root domains whose mails never enter a snapshot; a root domain also keeps out its subdomains.
class ExcludedSenderDomains {
public:
    /// Stores each domain trimmed, lower-cased and without trailing dots; a domain with nothing left is dropped.
    explicit ExcludedSenderDomains(const std::unordered_set<std::string>& rootDomains);

    /// The maker's own web domains.
    [[nodiscard]] static const ExcludedSenderDomains& dravixBrands();

    [[nodiscard]] const std::unordered_set<std::string>& rootDomains() const { return rootDomains_; }

    /// The domain after the address's last "@" equals a root domain or ends with "." and one.
    [[nodiscard]] bool excludes(const Sender& sender) const;

    /// The normalised form of a domain; absent when nothing is left.
    [[nodiscard]] static std::optional<std::string> normalizedDomain(std::string_view domain);

    friend bool operator==(const ExcludedSenderDomains&, const ExcludedSenderDomains&) = default;

private:
    std::unordered_set<std::string> rootDomains_;
};

} // namespace InboxSweepModuleDomain
