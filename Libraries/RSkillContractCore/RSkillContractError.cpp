/*
 * Formats a contract error and compares two of them by field and reason, the only state they hold.
 */
#include <RSkillContractCore/RSkillContractError.hpp>

#include <Platform/Foundation/Unicode.hpp>

namespace RSkillContractCore {

std::string RSkillContractError::description() const {
    // A broken code, for example, reads "Invalid code: must be snake_case, 1–64 characters".
    return "Invalid " + field_ + ": " + reason_;
}

bool operator==(const RSkillContractError& a, const RSkillContractError& b) {
    return Platform::Foundation::Unicode::equivalent(a.field_, b.field_) &&
           Platform::Foundation::Unicode::equivalent(a.reason_, b.reason_);
}

} // namespace RSkillContractCore
