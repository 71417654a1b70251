#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/Testing/PointerPlacement.hpp>

#include <QCoreApplication>
#include <QEvent>
#include <gmock/gmock.h>

#include <optional>

namespace {

/// Several tests share a process: each starts in the light scheme the application starts in with the pointer where
/// the first one found it, and what it handed to deleteLater is deleted once it ends, so that nothing of one reaches
/// the next.
class EachTestAfresh final : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        if (QCoreApplication::instance()) {
            Platform::Views::OffscreenApplication::setColorScheme(Platform::Views::ColorScheme::light);
            pointer_.emplace();
        }
    }
    void OnTestEnd(const testing::TestInfo&) override {
        if (QCoreApplication::instance()) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // After the deletions, so that the windows the test made see the pointer leave no more.
        pointer_.reset();
    }

    std::optional<Platform::Views::PointerPlacement> pointer_;
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    // GoogleTest owns the environment and the listener.
    testing::AddGlobalTestEnvironment(new Platform::Views::OffscreenApplication(argc, argv));
    testing::UnitTest::GetInstance()->listeners().Append(new EachTestAfresh);
    return RUN_ALL_TESTS();
}
