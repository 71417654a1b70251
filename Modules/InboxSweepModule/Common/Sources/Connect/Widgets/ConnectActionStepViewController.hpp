#pragma once

#include <InboxSweepModule/Common/Sources/Connect/ConnectActionStep.hpp>
#include <InboxSweepModule/Common/Sources/Connect/ConnectActionStepView.hpp>

#include <Platform/ViewKit/Widgets/NiblessViewController.hpp>

#include <QWidget>

#include <concepts>

namespace InboxSweepModule {

/// The base of the connect steps: carries the busy flag to the root view, which need not be loaded yet.
template <typename RootView>
requires std::derived_from<RootView, QWidget> && std::derived_from<RootView, ConnectActionStepView>
class ConnectActionStepViewController : public Platform::ViewKit::NiblessViewController<RootView>,
                                        public ConnectActionStep {
public:
    ConnectActionStepViewController() = default;

    [[nodiscard]] bool isConnecting() const override { return isConnecting_; }
    /// Reaches the root view at once when it is loaded, else when it loads; never loads it.
    void setIsConnecting(bool connecting) override {
        isConnecting_ = connecting;
        if (this->isViewLoaded()) {
            this->rootView().setIsConnecting(isConnecting_);
        }
    }

protected:
    /// Subclasses that add to the loaded view call this first.
    void viewDidLoad() override {
        Platform::ViewKit::NiblessViewController<RootView>::viewDidLoad();
        this->rootView().setIsConnecting(isConnecting_);
    }

private:
    bool isConnecting_ = false;
};

} // namespace InboxSweepModule
