#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gmock/gmock.h>

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    // GoogleTest owns the environment.
    testing::AddGlobalTestEnvironment(new Platform::Views::OffscreenApplication(argc, argv));
    return RUN_ALL_TESTS();
}
