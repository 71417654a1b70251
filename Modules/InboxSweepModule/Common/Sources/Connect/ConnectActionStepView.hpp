#pragma once

namespace InboxSweepModule {

/// The root view of a connect step; it shows its main action as busy while `isConnecting` is true.
class ConnectActionStepView {
public:
    virtual ~ConnectActionStepView() = default;

    [[nodiscard]] virtual bool isConnecting() const = 0;
    virtual void setIsConnecting(bool connecting) = 0;
};

} // namespace InboxSweepModule
