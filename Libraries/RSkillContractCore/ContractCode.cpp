/*
 * Tests code texts byte by byte and builds the one error that the header's templates throw for a
 * bad one.
 */
#include <RSkillContractCore/ContractCode.hpp>

namespace RSkillContractCore {

bool isValidCode(std::string_view text) noexcept {
    // The empty test must come first, since `front()` on an empty view is undefined. "scan_2"
    // passes, while "2scan" and "_scan" fail here.
    if (text.empty() || text.size() > 64 || text.front() < 'a' || text.front() > 'z') {
        return false;
    }
    for (const char c : text) {
        if (!(c >= 'a' && c <= 'z') && !(c >= '0' && c <= '9') && c != '_') {
            return false;
        }
    }
    return true;
}

RSkillContractError invalidCodeError() {
    return RSkillContractError::invalidValue("code", "must be snake_case, 1\u201364 characters");
}

} // namespace RSkillContractCore
