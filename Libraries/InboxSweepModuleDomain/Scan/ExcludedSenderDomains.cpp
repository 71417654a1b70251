/*
 * Decides whether a sender's domain falls under an excluded root domain. Stored roots and the
 * sender's domain both go through `normalizedDomain`, so the set lookups in `excludes` can compare
 * exact strings. A change to that normalisation therefore affects both sides at once.
 */
#include <InboxSweepModuleDomain/Scan/ExcludedSenderDomains.hpp>

#include <InboxSweepModuleDomain/Mail/MailText.hpp>
#include <InboxSweepModuleDomain/Resources/MakerDomains.hpp>

#include <Platform/Foundation/Unicode.hpp>

namespace InboxSweepModuleDomain {

std::optional<std::string> ExcludedSenderDomains::normalizedDomain(std::string_view domain) {
    std::string normalized = lowercasedAddress(Platform::Foundation::Unicode::trimmingWhitespaceAndNewlines(domain));
    // Trimming comes first because white space after a final dot would hide the dot: "Example.COM.
    // " becomes "example.com", and "..." becomes absent.
    while (!normalized.empty() && normalized.back() == '.') {
        normalized.pop_back();
    }
    if (normalized.empty()) {
        return std::nullopt;
    }
    return normalized;
}

ExcludedSenderDomains::ExcludedSenderDomains(const std::unordered_set<std::string>& rootDomains) {
    for (const std::string& domain : rootDomains) {
        if (auto normalized = normalizedDomain(domain)) {
            rootDomains_.insert(std::move(*normalized));
        }
    }
}

const ExcludedSenderDomains& ExcludedSenderDomains::dravixBrands() {
    // Built once, on the first call; the reference stays valid for the rest of the program.
    static const ExcludedSenderDomains brands = [] {
        std::unordered_set<std::string> domains;
        for (const std::string_view domain : Resources::makerDomains()) {
            domains.emplace(domain);
        }
        return ExcludedSenderDomains(domains);
    }();
    return brands;
}

bool ExcludedSenderDomains::excludes(const Sender& sender) const {
    if (rootDomains_.empty()) {
        return false;
    }
    const std::string_view address = sender.address();
    const auto at = address.rfind('@');
    // An address without "@" has no domain to test, so it is never excluded.
    if (at == std::string_view::npos) {
        return false;
    }
    const auto domain = normalizedDomain(address.substr(at + 1));
    if (!domain) {
        return false;
    }
    if (rootDomains_.contains(*domain)) {
        return true;
    }
    // Each suffix after a dot is a candidate root: "a.b.example.com" tries "b.example.com", then "example.com", ...
    for (auto dot = domain->find('.'); dot != std::string::npos; dot = domain->find('.', dot + 1)) {
        // Cutting only after dots keeps matches on whole labels: with root "example.com",
        // "mail.example.com" is excluded but "myexample.com" is not.
        if (rootDomains_.contains(domain->substr(dot + 1))) {
            return true;
        }
    }
    return false;
}

} // namespace InboxSweepModuleDomain
