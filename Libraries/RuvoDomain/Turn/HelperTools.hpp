#pragma once

#include <RuvoDomain/Turn/RuvoToolID.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <string>
#include <unordered_set>

namespace RuvoDomain {

/// The tools whose calls are not shown to the user as activity steps, by command identifier.
class HelperTools {
public:
    using CommandIDs = std::unordered_set<std::string, Platform::Foundation::Unicode::CanonicalHash,
                                          Platform::Foundation::Unicode::CanonicalEqual>;

    explicit HelperTools(CommandIDs commandIDs) : commandIDs_(std::move(commandIDs)) {}

    /// Whether the tool's command identifier is one of them; the manifest plays no part.
    [[nodiscard]] bool contains(const RuvoToolID& toolID) const { return commandIDs_.contains(toolID.commandID()); }

    friend bool operator==(const HelperTools& a, const HelperTools& b);

private:
    CommandIDs commandIDs_;
};

} // namespace RuvoDomain
