#include <InboxSweepModule/Common/Sources/Connect/Widgets/ConnectActionStepViewController.hpp>

#include <gtest/gtest.h>

#include <QWidget>

#include <vector>

namespace {

using namespace InboxSweepModule;

/// Records every value the controller copies in.
class RecordingStepView final : public QWidget, public ConnectActionStepView {
public:
    [[nodiscard]] bool isConnecting() const override { return copies.empty() ? false : copies.back(); }
    void setIsConnecting(bool connecting) override { copies.push_back(connecting); }

    std::vector<bool> copies;
};

class RecordingStepViewController final : public ConnectActionStepViewController<RecordingStepView> {};

TEST(ConnectActionStepViewController, ValueSetBeforeLoadingWaitsForTheViewWithoutLoadingIt) {
    RecordingStepViewController controller;
    EXPECT_FALSE(controller.isConnecting());
    controller.setIsConnecting(true);
    EXPECT_FALSE(controller.isViewLoaded());
    EXPECT_TRUE(controller.isConnecting());

    EXPECT_EQ(controller.rootView().copies, std::vector<bool>{true}) << "copied once, when the view loaded";
    EXPECT_TRUE(controller.rootView().isConnecting());
}

TEST(ConnectActionStepViewController, EveryValueSetOnALoadedViewIsCopiedEvenWhenUnchanged) {
    RecordingStepViewController controller;
    (void)controller.view();
    controller.setIsConnecting(true);
    controller.setIsConnecting(true);
    controller.setIsConnecting(false);
    EXPECT_EQ(controller.rootView().copies, (std::vector<bool>{false, true, true, false}));
}

TEST(ConnectActionStepViewController, AViewLoadedAgainAfterTheFirstWasDroppedGetsTheCurrentValue) {
    RecordingStepViewController controller;
    controller.setIsConnecting(true);
    controller.takeView().reset();
    EXPECT_FALSE(controller.isViewLoaded());
    EXPECT_EQ(controller.rootView().copies, std::vector<bool>{true});
}

} // namespace
