#pragma once

#include <DravixPlatformService/Agreement.hpp>

#include <variant>
#include <vector>

namespace DravixPlatformService {

/// Whether agreements wait for acceptance: `pending` holds them in the platform's order, never empty.
class AgreementsState {
public:
    struct Accepted {
        friend bool operator==(Accepted, Accepted) = default;
    };

    [[nodiscard]] static AgreementsState pending(std::vector<Agreement> agreements) {
        return AgreementsState(std::move(agreements));
    }
    [[nodiscard]] static AgreementsState accepted() { return AgreementsState(Accepted{}); }

    [[nodiscard]] bool isAccepted() const { return std::holds_alternative<Accepted>(value_); }
    /// The pending agreements; empty when accepted.
    [[nodiscard]] const std::vector<Agreement>& pendingAgreements() const {
        static const std::vector<Agreement> none;
        const auto* list = std::get_if<std::vector<Agreement>>(&value_);
        return list ? *list : none;
    }

    friend bool operator==(const AgreementsState&, const AgreementsState&) = default;

private:
    explicit AgreementsState(std::variant<std::vector<Agreement>, Accepted> value) : value_(std::move(value)) {}
    std::variant<std::vector<Agreement>, Accepted> value_;
};

} // namespace DravixPlatformService
