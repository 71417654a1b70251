#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <QCoreApplication>
#include <QEvent>
#include <gmock/gmock.h>

namespace {

/// Deletes what a test handed to deleteLater once it ends, so that nothing of it reaches the next test of the
/// same process.
class DeferredDeletes final : public testing::EmptyTestEventListener {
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
    testing::UnitTest::GetInstance()->listeners().Append(new DeferredDeletes);
    return RUN_ALL_TESTS();
}
