/*
 * Holds the defined error codes as constant text tables and answers queries from them. The two
 * code sets are built from the tables on first use and then shared by all callers, the larger one
 * starting from the smaller. Default messages come from a separate table, so a new code needs an
 * entry there as well as in one of the code lists.
 */
#include <RSkillContractCore/RSkillErrorCode.hpp>

#include <array>
#include <utility>

namespace RSkillContractCore {

namespace {

constexpr std::array<std::string_view, 11> sharedCodes{
    "invalid_input",       "busy",        "cancelled",      "timed_out",
    "internal_error",      "unavailable", "scan_expired",   "selection_changed",
    "permission_required", "not_ready",   "app_terminated",
};

// Known beyond the shared ones.
constexpr std::array<std::string_view, 6> furtherKnownCodes{
    "disabled", "scan_not_found", "starting", "start_failed", "version_mismatch", "untrusted_caller",
};

// Has one entry for each of the 11 shared and 6 further codes. Raising the size without adding an
// entry still compiles, but leaves an empty pair that would match an empty raw value.
// `CodedMessage::standard` falls back to the "internal_error" text, so that entry must stay.
constexpr std::array<std::pair<std::string_view, std::string_view>, 17> defaultMessages{{
    {"invalid_input", "The request is not valid."},
    {"busy", "Sparrowick is busy with another task."},
    {"disabled", "Access to Sparrowick is turned off. It can be turned on in Sparrowick Settings."},
    {"cancelled", "The request was cancelled."},
    {"timed_out", "The request took too long."},
    {"internal_error", "Sparrowick could not complete the request."},
    {"unavailable", "Sparrowick can't do this on this Mac."},
    {"scan_not_found", "This scan is no longer available. Scan again."},
    {"scan_expired", "This scan is out of date. Scan again."},
    {"selection_changed", "The selection is not the one the user saw, so nothing was removed."},
    {"permission_required", "Sparrowick needs a system permission to do this."},
    {"not_ready", "Sparrowick's folder index is not ready yet."},
    {"app_terminated", "Sparrowick quit before the request finished."},
    {"starting", "Sparrowick is still starting."},
    {"start_failed", "Sparrowick could not start."},
    {"version_mismatch", "Sparrowick was updated while Ruvo was open."},
    {"untrusted_caller", "This rSkill only serves its declared hosts."},
}};

} // namespace

std::optional<std::string_view> RSkillErrorCode::defaultMessage() const {
    // A linear search by exact text. The returned view points at a string literal, so it stays
    // valid after the code object is gone.
    for (const auto& [code, message] : defaultMessages) {
        if (code == rawValue_) {
            return message;
        }
    }
    return std::nullopt;
}

const std::unordered_set<RSkillErrorCode>& RSkillErrorCode::sharedWithAgentAbilities() {
    static const std::unordered_set<RSkillErrorCode> set = [] {
        std::unordered_set<RSkillErrorCode> codes;
        for (const auto code : sharedCodes) {
            // `unchecked` skips the code rule, so the table entries themselves must obey it.
            codes.insert(unchecked(std::string(code)));
        }
        return codes;
    }();
    return set;
}

const std::unordered_set<RSkillErrorCode>& RSkillErrorCode::known() {
    static const std::unordered_set<RSkillErrorCode> set = [] {
        // `auto` makes a copy, so the insertions below leave the shared set at its eleven codes.
        auto codes = sharedWithAgentAbilities();
        for (const auto code : furtherKnownCodes) {
            codes.insert(unchecked(std::string(code)));
        }
        return codes;
    }();
    return set;
}

} // namespace RSkillContractCore
