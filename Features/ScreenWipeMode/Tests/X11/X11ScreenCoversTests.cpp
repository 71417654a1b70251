// Runs under a virtual X server whose one screen the program divides into two RandR monitors before Qt starts;
// see CMakeLists.txt.
#include <ScreenWipeMode/Common/Sources/Input/NoApplicationHost.hpp>
#include <ScreenWipeMode/Common/Sources/Overlay/NoModuleAvailability.hpp>
#include <ScreenWipeMode/Common/Sources/Overlay/Widgets/ActivationPolicyHost.hpp>
#include <ScreenWipeMode/Common/Sources/Overlay/Widgets/OverlayCoverFactory.hpp>
#include <ScreenWipeMode/Common/Sources/Overlay/Widgets/X11ScreenListing.hpp>
#include <ScreenWipeMode/Common/Sources/Overlay/Widgets/XRandRMonitors.hpp>
#include <ScreenWipeMode/Common/Sources/Presenter/ScreenCleaningOverlayPresenter.hpp>

#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Publishers/DispatchQueueScheduler.hpp>
#include <Platform/Views/Widgets/QtMainExecutor.hpp>
#include <Platform/Views/Widgets/Testing/LeakCheck.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>

#include <X11/Xlib.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace ScreenWipeMode;
using Monitor = detail::XRandRMonitors::Monitor;

// The two rectangles share an edge: the left monitor covers x 0 to 799 and the right one x 800 to
// 1599, both 600 high. The frames expected in the test repeat these numbers, so change them
// together.
const Monitor left{"WIPE-LEFT", 0, 0, 0, 800, 600, {}};
const Monitor right{"WIPE-RIGHT", 0, 800, 0, 800, 600, {}};

/// The production covers, with each one kept in view for the test.
class KeepingCoverFactory final : public CoverWindowFactory {
public:
    // Non-owning pointers in order of creation. The presenter's side owns the covers, and an entry
    // stays here after its cover is destroyed, so follow them only while the covers are up.
    std::vector<OverlayCover*> made;

    std::unique_ptr<CoverWindow> makeCover(const CoverViewState& state) override {
        auto cover = std::make_unique<OverlayCover>(state);
        made.push_back(cover.get());
        return cover;
    }
};

TEST(X11ScreenCovers, OneCoverPerMonitorWithTheFirstScreenPrimary) {
    // Under another Qt platform plugin the screens would not come from the X server, so the
    // monitors set up in `main` would mean nothing.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "no X display: run through scripts/with-xvfb.sh";
    }
    if (detail::XRandRMonitors::library() == nullptr) {
        GTEST_SKIP() << "libXrandr.so.2 is missing";
    }
    // Qt must have picked up both monitors at startup. The check is fatal because everything below
    // relies on exactly two screens.
    ASSERT_EQ(QGuiApplication::screens().size(), 2);

    auto factory = std::make_shared<KeepingCoverFactory>();
    auto presenter = ScreenCleaningOverlayPresenter::make({
        .messageProvider = {std::make_shared<NoModuleAvailability>(),
                            ScreenCleaningOverlayMessageProvider::randomDraw()},
        .secondsRemaining = Platform::Publishers::CurrentValueSubject<std::int64_t>(120).eraseToAnyPublisher(),
        .heldExitKeys = Platform::Publishers::CurrentValueSubject<HeldExitKeys>(HeldExitKeys{}).eraseToAnyPublisher(),
        .host = std::make_shared<NoApplicationHost>(),
        .policyHost = std::make_shared<ActivationPolicyHost>(),
        .notificationCenter = &Platform::Publishers::NotificationCenter::defaultCenter(),
        .scheduler = Platform::Publishers::DispatchQueueScheduler::main(),
        .screens = std::make_shared<X11ScreenListing>(),
        .covers = factory,
        .log = std::nullopt,
    });
    // Declared before the subscription, which writes to it by reference, so it is destroyed after
    // it. Subscribing before `present()` lets the sink see the list that presenting publishes.
    std::vector<ScreenCleaningDisplay> displays;
    const auto subscription =
        presenter->displays().sink([&](const std::vector<ScreenCleaningDisplay>& value) { displays = value; });
    presenter->present();

    ASSERT_EQ(factory->made.size(), 2u);
    std::vector<QRect> frames;
    for (auto* cover : factory->made) {
        // Waiting runs the event loop, which the windows need in order to appear; each cover gets
        // up to 20 seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return cover->isVisible(); }, 20000));
        frames.push_back(cover->window().geometry());
    }
    // Creation order is not part of the check: covers made at x 800 and then 0 still compare as 0,
    // 800.
    std::sort(frames.begin(), frames.end(), [](QRect a, QRect b) { return a.x() < b.x(); });
    EXPECT_EQ(frames, (std::vector<QRect>{QRect(0, 0, 800, 600), QRect(800, 0, 800, 600)}));

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const auto first = QGuiApplication::screens().front()->name().toStdString();
    // Atoms belong to the server, not to a connection, so this separate connection gets the same
    // numbers. With `True` an unknown name yields 0 instead of creating a new atom.
    const auto atom = [&](const std::string& name) { return std::to_string(XInternAtom(display, name.c_str(), True)); };
    const auto second = first == left.name ? right.name : left.name;
    EXPECT_EQ(displays, (std::vector<ScreenCleaningDisplay>{{atom(first), true}, {atom(second), false}}));
    XCloseDisplay(display);

    // No events are processed between these two lines, so the empty list has to arrive before
    // `dismiss()` returns.
    presenter->dismiss();
    EXPECT_TRUE(displays.empty());
}

/// Divides the server's screen between the two monitors; the left one takes the screen's output, so that the
/// server's own monitor for it goes away.
bool setUpMonitors() {
    const auto* randr = detail::XRandRMonitors::library();
    // Left open: the server forgets the monitors when its last client leaves.
    static Display* const display = XOpenDisplay(nullptr);
    if (randr == nullptr || display == nullptr) {
        return false;
    }
    // Read before anything is set, while the list still holds the monitor whose outputs the left
    // one takes over. If the list is empty, the left monitor is set without outputs.
    const auto existing = randr->monitors(display);
    auto withOutput = left;
    if (!existing.empty()) {
        withOutput.outputs = existing.front().outputs;
    }
    randr->setMonitor(display, withOutput);
    randr->setMonitor(display, right);
    // Waits until the server has handled both requests, so that the connection Qt opens next finds
    // the two monitors.
    XSync(display, False);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Must come before `QApplication`, which reads the screens as it starts. A failure only prints
    // a message; the checks at the top of the test then decide between skipping and failing.
    if (qEnvironmentVariableIsSet("DISPLAY") && !setUpMonitors()) {
        std::fprintf(stderr, "could not set up the monitors\n");
    }
    QApplication application(argc, argv);
    Platform::Concurrency::MainActor::setExecutor(std::make_shared<Platform::Views::QtMainExecutor>(application));
    const int status = RUN_ALL_TESTS();
    // Runs while `application` still exists; the test status is already saved, so it is what the
    // process returns.
    Platform::Views::checkForLeaksWhileTheToolkitRuns();
    return status;
}
