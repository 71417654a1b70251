#pragma once

#include <CapabilityFront/System/AppQuittingPort.hpp>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace CapabilityFront {

/// Matches requested names to the running apps for the host's quit sheet. Nothing here calls it; hosts may.
class AppQuitPlanner {
public:
    /// May be offered on the sheet; the identifier in the letter case the host reported.
    struct Offer {
        std::string bundleID;
        friend bool operator==(const Offer&, const Offer&) = default;
    };
    struct NotRunning {
        friend bool operator==(const NotRunning&, const NotRunning&) = default;
    };
    /// Matches an app that is never quit.
    struct Refused {
        friend bool operator==(const Refused&, const Refused&) = default;
    };
    using Decision = std::variant<Offer, NotRunning, Refused>;

    /// The running app's name for an offer or refusal, the trimmed request when nothing runs.
    struct Entry {
        std::string name;
        Decision decision;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    /// Entries in request order, within one request in the order of `running`; each app at most once.
    [[nodiscard]] static std::vector<Entry> plan(const std::vector<std::string>& requested,
                                                 const std::vector<RunningAppSnapshot>& running,
                                                 std::string_view ownBundleID);
};

} // namespace CapabilityFront
