#include <Platform/Foundation/OperatingSystemVersion.hpp>

#include <gtest/gtest.h>

using Platform::Foundation::OperatingSystemVersion;

namespace {

TEST(OperatingSystemVersion, ParsesTheLeadingNumbersOfAReleaseText) {
    struct Case {
        const char* release;
        OperatingSystemVersion version;
    };
    const Case cases[] = {
        {"6.1.0-18-amd64", {6, 1, 0}},
        {"14.4.1", {14, 4, 1}},
        {"5.15.153.1-microsoft-standard-WSL2", {5, 15, 153}},
        {"12", {12, 0, 0}},
        {"4.19-rc3", {4, 19, 0}},
        {"6.-1.2", {6, 0, 0}},
        {"99999999999999999999.1", {0, 0, 0}},
        {"", {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.release);
        EXPECT_EQ(OperatingSystemVersion::parse(c.release), c.version);
    }
    EXPECT_GT(OperatingSystemVersion::current().majorVersion, 0);
}

} // namespace
