#pragma once

#include <optional>
#include <string>

namespace InboxSweepModule {

/// The feature's persisted flags and the active account's address. Reads see every earlier write.
class EmailCleanupPreferencesType {
public:
    virtual ~EmailCleanupPreferencesType() = default;

    [[nodiscard]] virtual bool onboardingSeen() const = 0;
    virtual void setOnboardingSeen(bool value) = 0;
    [[nodiscard]] virtual std::optional<std::string> activeAccountEmail() const = 0;
    /// None forgets the address.
    virtual void setActiveAccountEmail(const std::optional<std::string>& value) = 0;
    [[nodiscard]] virtual bool notifyMeResolved() const = 0;
    virtual void setNotifyMeResolved(bool value) = 0;
};

} // namespace InboxSweepModule
