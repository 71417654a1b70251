#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace AgentAbilitiesCore {

/// The filters of the applications scan. A field is set when present, or true for the two flags. Built memberwise
/// (`UninstallerFilters{.unusedForMonths = 6, .vendor = Vendor::adobe}`); it has no JSON form of its own.
struct UninstallerFilters {
    /// A store apps are installed from.
    enum class Store { appStore, quorvi, steam, battleNet };
    /// A vendor of apps.
    enum class Vendor { apple, adobe, google, microsoft, jetbrains, dravix };

    /// The filter that names a filtered list.
    class Lead {
    public:
        struct Unused {
            std::int64_t months;
            friend bool operator==(const Unused&, const Unused&) = default;
        };
        struct FromStore {
            Store store;
            friend bool operator==(const FromStore&, const FromStore&) = default;
        };
        struct OfVendor {
            Vendor vendor;
            friend bool operator==(const OfVendor&, const OfVendor&) = default;
        };
        struct Plugins {
            friend bool operator==(const Plugins&, const Plugins&) = default;
        };
        struct Largest {
            friend bool operator==(const Largest&, const Largest&) = default;
        };
        struct Suspicious {
            friend bool operator==(const Suspicious&, const Suspicious&) = default;
        };
        using Storage = std::variant<Unused, FromStore, OfVendor, Plugins, Largest, Suspicious>;

        [[nodiscard]] static Lead unused(std::int64_t months) { return Lead(Unused{months}); }
        [[nodiscard]] static Lead store(Store store) { return Lead(FromStore{store}); }
        [[nodiscard]] static Lead vendor(Vendor vendor) { return Lead(OfVendor{vendor}); }
        [[nodiscard]] static Lead plugins() { return Lead(Plugins{}); }
        [[nodiscard]] static Lead largest() { return Lead(Largest{}); }
        [[nodiscard]] static Lead suspicious() { return Lead(Suspicious{}); }

        [[nodiscard]] const Storage& storage() const noexcept { return storage_; }
        /// The payload when the lead is the case `T`.
        template <typename T> [[nodiscard]] const T* as() const noexcept { return std::get_if<T>(&storage_); }

        friend bool operator==(const Lead&, const Lead&) = default;

    private:
        explicit Lead(Storage storage) : storage_(storage) {}

        Storage storage_;
    };

    std::optional<std::int64_t> unusedForMonths = std::nullopt;
    bool suspicious = false;
    std::optional<Store> store = std::nullopt;
    std::optional<Vendor> vendor = std::nullopt;
    bool plugins = false;
    std::optional<std::int64_t> largest = std::nullopt;

    /// Nothing set.
    static const UninstallerFilters none;
    /// From this many bytes (1 GB in decimal units) an app counts among the largest.
    static constexpr std::int64_t largestMinimumSize = 1'000'000'000;

    /// True when no field is set.
    [[nodiscard]] bool isEmpty() const;
    /// The first set filter in the order plugins, largest, unused, suspicious, store, vendor.
    [[nodiscard]] std::optional<Lead> lead() const;
    /// Whether the lead names the list alone: nothing else set that it cannot be shown beside.
    [[nodiscard]] bool isLeadAlone() const;

    /// "a year", "2 years", "6 months", ...: a whole number of years when `months` is a multiple of 12, else
    /// months, in the current locale's words.
    [[nodiscard]] static std::string period(std::int64_t months);

    friend bool operator==(const UninstallerFilters&, const UninstallerFilters&) = default;
};

inline const UninstallerFilters UninstallerFilters::none{};

constexpr auto rawValues(UninstallerFilters::Store) {
    using S = UninstallerFilters::Store;
    return std::to_array<std::pair<S, std::string_view>>({
        {S::appStore, "app_store"},
        {S::quorvi, "quorvi"},
        {S::steam, "steam"},
        {S::battleNet, "battle_net"},
    });
}

constexpr auto rawValues(UninstallerFilters::Vendor) {
    using V = UninstallerFilters::Vendor;
    return std::to_array<std::pair<V, std::string_view>>({
        {V::apple, "apple"},
        {V::adobe, "adobe"},
        {V::google, "google"},
        {V::microsoft, "microsoft"},
        {V::jetbrains, "jetbrains"},
        {V::dravix, "dravix"},
    });
}

/// Every store, in declaration order.
inline constexpr std::array allStores{UninstallerFilters::Store::appStore, UninstallerFilters::Store::quorvi,
                                      UninstallerFilters::Store::steam, UninstallerFilters::Store::battleNet};
/// Every vendor, in declaration order.
inline constexpr std::array allVendors{UninstallerFilters::Vendor::apple,     UninstallerFilters::Vendor::adobe,
                                       UninstallerFilters::Vendor::google,    UninstallerFilters::Vendor::microsoft,
                                       UninstallerFilters::Vendor::jetbrains, UninstallerFilters::Vendor::dravix};

/// The vendor's display name.
[[nodiscard]] std::string_view brand(UninstallerFilters::Vendor vendor);

} // namespace AgentAbilitiesCore

template <> struct std::hash<AgentAbilitiesCore::UninstallerFilters::Store> {
    std::size_t operator()(AgentAbilitiesCore::UninstallerFilters::Store value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};

template <> struct std::hash<AgentAbilitiesCore::UninstallerFilters::Vendor> {
    std::size_t operator()(AgentAbilitiesCore::UninstallerFilters::Vendor value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};

template <> struct std::hash<AgentAbilitiesCore::UninstallerFilters::Lead> {
    std::size_t operator()(const AgentAbilitiesCore::UninstallerFilters::Lead& lead) const;
};

template <> struct std::hash<AgentAbilitiesCore::UninstallerFilters> {
    std::size_t operator()(const AgentAbilitiesCore::UninstallerFilters& filters) const;
};
