#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <QCoreApplication>
#include <QEvent>
#include <gmock/gmock.h>

namespace {

/// Several tests share a process: each starts in the light scheme the application starts in, and what it handed to
/// deleteLater is deleted once it ends, so that nothing of one reaches the next.
class EachTestAfresh final : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        if (QCoreApplication::instance()) {
            Platform::Views::OffscreenApplication::setColorScheme(Platform::Views::ColorScheme::light);
        }
    }
    void OnTestEnd(const testing::TestInfo&) override {
        if (QCoreApplication::instance()) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    // GoogleTest owns the environment and the listener.
    testing::AddGlobalTestEnvironment(new Platform::Views::OffscreenApplication(argc, argv));
    testing::UnitTest::GetInstance()->listeners().Append(new EachTestAfresh);
    return RUN_ALL_TESTS();
}
