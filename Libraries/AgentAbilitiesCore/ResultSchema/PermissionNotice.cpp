/*
 * Turns a permission's stored name into display text: one name has a fixed label, others get
 * spaces for underscores.
 */
#include <AgentAbilitiesCore/ResultSchema/PermissionNotice.hpp>

#include <algorithm>

namespace AgentAbilitiesCore::ResultSchemaV2 {

std::string PermissionNotice::displayName() const {
    if (name == fullDiskAccessName) {
        return "Full Disk Access";
    }
    // Works on a copy, so `name` keeps its underscores; "a_b" is shown as "a b".
    std::string shown = name;
    std::replace(shown.begin(), shown.end(), '_', ' ');
    return shown;
}

} // namespace AgentAbilitiesCore::ResultSchemaV2
