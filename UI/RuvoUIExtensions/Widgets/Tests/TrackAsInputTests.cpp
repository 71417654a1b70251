#include <RuvoUIExtensions/Widgets/InputTracking/TrackAsInput.hpp>

#include <Platform/Concurrency/AsyncBroadcast.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace RuvoUIExtensions {
namespace {

using Platform::Concurrency::AsyncBroadcast;
using Platform::Concurrency::ManualClock;
using Platform::Views::Binding;
using Platform::Views::OffscreenApplication;
using Platform::Views::Rect;

void processEventsUntil(const std::function<bool()>& done) {
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

class RecordingTracker final : public InputFocusTrackable {
public:
    struct Report {
        std::string kind;
        std::string inputID;
        bool isFocused = false;
        Rect frame;
        friend bool operator==(const Report&, const Report&) = default;
    };
    std::vector<Report> reports;

    void inputFocusChanged(const std::string& inputID, bool isFocused, const Rect& frame) override {
        reports.push_back({"focus", inputID, isFocused, frame});
    }
    void inputFrameChanged(const std::string& inputID, const Rect& frame) override {
        reports.push_back({"frame", inputID, false, frame});
    }
    void inputAppeared(const std::string& inputID) override { reports.push_back({"appeared", inputID, false, {}}); }
    void inputDisappeared(const std::string& inputID) override {
        reports.push_back({"disappeared", inputID, false, {}});
    }
    void inputValueChanged(const std::string& inputID, const Rect& frame) override {
        reports.push_back({"value", inputID, false, frame});
    }
};

struct Form {
    QWidget window;
    // First in the focus chain, so that activation focuses it rather than the tracked field.
    QLineEdit* other = new QLineEdit(&window);
    QLineEdit* field = new QLineEdit(&window);
    AsyncBroadcast<std::monostate> edits;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    InputTrackingHook* hook = nullptr;

    Form() {
        window.resize(300, 120);
        field->setGeometry(10, 10, 200, 30);
        other->setGeometry(10, 60, 200, 30);
        hook = &trackAsInput(*field, "query", Binding<bool>([this] { return field->hasFocus(); }, [](bool) {}), edits,
                             clock);
    }
    void showAndActivate() {
        OffscreenApplication::show(window);
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 60000));
        OffscreenApplication::drain();
    }
};

TEST(TrackAsInput, ReportsAppearanceFocusValuesAndDisappearanceWithOneIdentifier) {
    Form form;
    auto tracker = std::make_shared<RecordingTracker>();
    Platform::Views::setEnvironmentValue(form.window, inputFocusTracker,
                                         std::static_pointer_cast<InputFocusTrackable>(tracker));
    form.showAndActivate();
    using Report = RecordingTracker::Report;
    ASSERT_FALSE(tracker->reports.empty());
    EXPECT_EQ(tracker->reports.front(), (Report{"appeared", "query", false, {}}));
    const Rect shownFrame = form.hook->tracking().currentGlobalFrame();
    EXPECT_EQ(shownFrame.size, Rect(0, 0, 200, 30).size) << "delivered at once on show";
    tracker->reports.clear();

    form.field->setFocus();
    OffscreenApplication::drain();
    form.other->setFocus();
    OffscreenApplication::drain();
    EXPECT_EQ(tracker->reports,
              (std::vector<Report>{{"focus", "query", true, shownFrame}, {"focus", "query", false, shownFrame}}));
    tracker->reports.clear();

    // A value change while unfocused is still reported.
    form.edits.send({});
    processEventsUntil([&] { return !tracker->reports.empty(); });
    EXPECT_EQ(tracker->reports, (std::vector<Report>{{"value", "query", false, shownFrame}}));
    tracker->reports.clear();

    form.window.hide();
    OffscreenApplication::drain();
    EXPECT_EQ(tracker->reports, (std::vector<Report>{{"disappeared", "query", false, {}}}));
}

TEST(TrackAsInput, AMoveWhileFocusedReportsTheSettledFrame) {
    Form form;
    auto tracker = std::make_shared<RecordingTracker>();
    Platform::Views::setEnvironmentValue(form.window, inputFocusTracker,
                                         std::static_pointer_cast<InputFocusTrackable>(tracker));
    form.showAndActivate();
    form.field->setFocus();
    OffscreenApplication::drain();
    tracker->reports.clear();

    auto& tracking = form.hook->tracking();
    // Runs the debounce on until the frame Qt reports for the field has arrived.
    const auto settle = [&] {
        while (tracking.currentGlobalFrame().origin.x != form.field->mapToGlobal(QPoint(0, 0)).x()) {
            form.clock->advance(ScreenFrameReader::debounceInterval);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        OffscreenApplication::drain();
    };
    settle(); // where the platform put the window
    tracker->reports.clear();

    form.field->move(30, 10);
    OffscreenApplication::drain();
    EXPECT_TRUE(tracker->reports.empty()) << "nothing before the burst settles";
    settle();
    ASSERT_FALSE(tracker->reports.empty());
    EXPECT_EQ(tracker->reports.size(), 1u);
    EXPECT_EQ(tracker->reports.back().kind, "frame");
    EXPECT_EQ(tracker->reports.back().frame, tracking.currentGlobalFrame());
}

TEST(TrackAsInput, NothingIsReportedWithoutATracker) {
    Form form;
    QWidget elsewhere;
    auto tracker = std::make_shared<RecordingTracker>();
    Platform::Views::setEnvironmentValue(elsewhere, inputFocusTracker,
                                         std::static_pointer_cast<InputFocusTrackable>(tracker));
    form.showAndActivate();
    form.field->setFocus();
    OffscreenApplication::drain();
    form.edits.send({});
    form.other->setFocus();
    form.window.hide();
    OffscreenApplication::drain();
    EXPECT_TRUE(tracker->reports.empty());
}

} // namespace
} // namespace RuvoUIExtensions
