#pragma once

#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/Decimal.hpp>

#include <optional>
#include <string>
#include <vector>

namespace DravixPlatformService {

/// The user's AI credits; amounts are exact decimals and compare numerically.
struct CreditBalances {
    /// One grant of credits.
    struct Balance {
        std::string id;
        Platform::Foundation::Decimal available;
        Platform::Foundation::Decimal initial;
        std::optional<Platform::Foundation::Date> expirationDate;

        friend bool operator==(const Balance&, const Balance&) = default;
    };

    Platform::Foundation::Decimal totalAvailable;
    Platform::Foundation::Decimal totalInitial;
    /// In the platform's order.
    std::vector<Balance> balances;

    friend bool operator==(const CreditBalances&, const CreditBalances&) = default;
};

} // namespace DravixPlatformService
