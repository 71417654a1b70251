#pragma once

#include <Platform/Core/Error.hpp>

#include <string>

namespace RSkillContractCore {

/// A value that breaks a rule of the skill contract: the offending field and why.
class RSkillContractError : public Platform::Core::Error {
public:
    [[nodiscard]] static RSkillContractError invalidValue(std::string field, std::string reason) {
        return RSkillContractError(std::move(field), std::move(reason));
    }

    [[nodiscard]] const std::string& field() const noexcept { return field_; }
    [[nodiscard]] const std::string& reason() const noexcept { return reason_; }

    /// "Invalid <field>: <reason>".
    [[nodiscard]] std::string description() const override;

    /// Field and reason equal as Unicode text.
    friend bool operator==(const RSkillContractError& a, const RSkillContractError& b);

private:
    RSkillContractError(std::string field, std::string reason) : field_(std::move(field)), reason_(std::move(reason)) {}

    std::string field_;
    std::string reason_;
};

} // namespace RSkillContractCore
