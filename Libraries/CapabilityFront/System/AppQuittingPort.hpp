#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace CapabilityFront {

/// What became of one app the user was asked about.
enum class AppQuitOutcome { quit, leftRunning, notRunning, refused };

[[nodiscard]] std::string_view rawValue(AppQuitOutcome outcome);
/// Exactly "quit", "left_running", "not_running" or "refused"; any other text gives none.
[[nodiscard]] std::optional<AppQuitOutcome> appQuitOutcome(std::string_view raw);

/// One running app as the host lists it.
struct RunningAppSnapshot {
    std::string name;
    std::optional<std::string> bundleID;

    friend bool operator==(const RunningAppSnapshot&, const RunningAppSnapshot&) = default;
};

/// The outcome for one app; the name is kept as its single display line of at most 80 characters.
class AppQuitResult {
public:
    AppQuitResult(std::string_view name, AppQuitOutcome outcome);

    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    [[nodiscard]] AppQuitOutcome outcome() const noexcept { return outcome_; }

    friend bool operator==(const AppQuitResult&, const AppQuitResult&) = default;

private:
    std::string name_;
    AppQuitOutcome outcome_;
};

/// The host's answer to one quit request.
struct AppQuitResults {
    std::vector<AppQuitResult> results;
    /// The host closed its sheet after 2 minutes without an answer.
    bool sheetTimedOut = false;

    friend bool operator==(const AppQuitResults&, const AppQuitResults&) = default;
};
struct AppQuitBusy {
    friend bool operator==(const AppQuitBusy&, const AppQuitBusy&) = default;
};
struct AppQuitCancelled {
    friend bool operator==(const AppQuitCancelled&, const AppQuitCancelled&) = default;
};
using AppQuitAnswer = std::variant<AppQuitResults, AppQuitBusy, AppQuitCancelled>;

/// The host's quit sheet. Blocks until the user has answered or the sheet closed; never throws.
class AppQuittingPort {
public:
    virtual ~AppQuittingPort() = default;
    /// `apps` exactly as the call held them, blanks included.
    virtual AppQuitAnswer quitApps(const std::vector<std::string>& apps) = 0;
};

} // namespace CapabilityFront
