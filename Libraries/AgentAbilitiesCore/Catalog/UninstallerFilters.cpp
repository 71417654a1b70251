/*
 * Decides which filter names a filtered app list, whether that name is enough by itself, and how
 * periods and vendors are worded, and hashes the filters. The order of tests in lead() is the
 * base: isLeadAlone() relies on it to know which filters are already unset, so the two must change
 * together.
 */
#include <AgentAbilitiesCore/Catalog/UninstallerFilters.hpp>

#include <AgentAbilitiesCore/Catalog/PeriodWords.hpp>

#include <Platform/Foundation/Hasher.hpp>
#include <Platform/Foundation/UnitFormatter.hpp>

namespace AgentAbilitiesCore {

namespace Foundation = Platform::Foundation;

bool UninstallerFilters::isEmpty() const {
    return *this == none;
}

// Optional fields count by presence, not value. With 6 unused months and vendor adobe the lead is
// unused with 6 months; the vendor isn't part of it. The largest lead drops its number.
std::optional<UninstallerFilters::Lead> UninstallerFilters::lead() const {
    if (plugins) {
        return Lead::plugins();
    }
    if (largest) {
        return Lead::largest();
    }
    if (unusedForMonths) {
        return Lead::unused(*unusedForMonths);
    }
    if (suspicious) {
        return Lead::suspicious();
    }
    if (store) {
        return Lead::store(*store);
    }
    if (vendor) {
        return Lead::vendor(*vendor);
    }
    return std::nullopt;
}

bool UninstallerFilters::isLeadAlone() const {
    const auto current = lead();
    if (!current) {
        return false;
    }
    // Each branch tests only what lead() hasn't ruled out. For an unused lead, plugins and largest
    // are already unset, so a store or the suspicious flag makes the answer false, while a vendor
    // may stand beside it: 6 months with adobe gives true, 6 months with steam false.
    return std::visit(
        [this](const auto& payload) {
            using Case = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<Case, Lead::Plugins>) {
                return *this == UninstallerFilters{.plugins = true};
            } else if constexpr (std::is_same_v<Case, Lead::Largest>) {
                // Copies the current number into the comparison, so any number passes as long as
                // no other field is set.
                return *this == UninstallerFilters{.largest = largest};
            } else if constexpr (std::is_same_v<Case, Lead::Unused>) {
                return !suspicious && !store;
            } else if constexpr (std::is_same_v<Case, Lead::Suspicious>) {
                return !store && !vendor;
            } else if constexpr (std::is_same_v<Case, Lead::FromStore>) {
                return !vendor;
            } else {
                // Vendor comes last in lead(), so nothing else can be set here.
                return true;
            }
        },
        current->storage());
}

std::string UninstallerFilters::period(std::int64_t months) {
    // Made once, in the locale current at the first call; function-local statics make concurrent first calls
    // share one pair.
    static const Foundation::UnitFormatter years(Foundation::UnitFormatter::Unit::year,
                                                 Foundation::UnitFormatter::currentLocaleIdentifier());
    static const Foundation::UnitFormatter monthsFormatter(Foundation::UnitFormatter::Unit::month,
                                                           Foundation::UnitFormatter::currentLocaleIdentifier());
    // 24 months become 2 years and 18 stay 18 months; 0 also takes the years branch. If the
    // formatter gives no text, the plain digits of the month count are used.
    const auto text = months % 12 == 0 ? years.string(months / 12) : monthsFormatter.string(months);
    return PeriodWords::readable(text.value_or(std::to_string(months)));
}

std::string_view brand(UninstallerFilters::Vendor vendor) {
    using V = UninstallerFilters::Vendor;
    switch (vendor) {
    case V::apple:
        return "Apple";
    case V::adobe:
        return "Adobe";
    case V::google:
        return "Google";
    case V::microsoft:
        return "Microsoft";
    case V::jetbrains:
        return "JetBrains";
    case V::dravix:
        return "Dravix";
    }
    return {};
}

} // namespace AgentAbilitiesCore

std::size_t std::hash<AgentAbilitiesCore::UninstallerFilters::Lead>::operator()(
    const AgentAbilitiesCore::UninstallerFilters::Lead& lead) const {
    using Lead = AgentAbilitiesCore::UninstallerFilters::Lead;
    Platform::Foundation::Hasher hasher;
    // The case index goes in first, so cases without a payload still differ from one another. It
    // follows the order of the alternatives in Storage, so reordering them changes the hashes.
    hasher.combine(lead.storage().index());
    if (const auto* unused = lead.as<Lead::Unused>()) {
        hasher.combine(unused->months);
    } else if (const auto* store = lead.as<Lead::FromStore>()) {
        hasher.combine(std::hash<AgentAbilitiesCore::UninstallerFilters::Store>{}(store->store));
    } else if (const auto* vendor = lead.as<Lead::OfVendor>()) {
        hasher.combine(std::hash<AgentAbilitiesCore::UninstallerFilters::Vendor>{}(vendor->vendor));
    }
    return hasher.finalize();
}

std::size_t std::hash<AgentAbilitiesCore::UninstallerFilters>::operator()(
    const AgentAbilitiesCore::UninstallerFilters& filters) const {
    // Covers the same six fields as operator==, so equal filters hash alike. A new field left out
    // here would keep that true, but filters differing only in it would collide.
    return Platform::Foundation::hashValues(filters.unusedForMonths, filters.suspicious, filters.store, filters.vendor,
                                            filters.plugins, filters.largest);
}
