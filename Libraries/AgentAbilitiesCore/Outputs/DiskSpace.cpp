/*
 * Builds the disk answer's sentence for the model from formatted byte counts.
 */
#include <AgentAbilitiesCore/Outputs/DiskSpace.hpp>

#include <Platform/Foundation/ByteCountFormatter.hpp>

namespace AgentAbilitiesCore {

using Platform::Foundation::ByteCountFormatter;

std::string DiskSpace::sentence() const {
    std::string text = volumeName + ": " + ByteCountFormatter::fileString(availableBytes) + " available of " +
                       ByteCountFormatter::fileString(totalBytes);
    // An absent, zero or negative figure skips this clause; the full stop is added afterwards, so
    // both forms end alike.
    if (purgeableBytes && *purgeableBytes > 0) {
        text.append("; macOS can also reclaim ")
            .append(ByteCountFormatter::fileString(*purgeableBytes))
            .append(" of purgeable space");
    }
    return text.append(".");
}

} // namespace AgentAbilitiesCore
