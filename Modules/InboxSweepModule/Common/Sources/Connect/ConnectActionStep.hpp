#pragma once

namespace InboxSweepModule {

/// A connect-flow step that waits for the user's sign-in: the flow marks it busy while the sign-in runs.
class ConnectActionStep {
public:
    virtual ~ConnectActionStep() = default;

    [[nodiscard]] virtual bool isConnecting() const = 0;
    virtual void setIsConnecting(bool connecting) = 0;
};

} // namespace InboxSweepModule
