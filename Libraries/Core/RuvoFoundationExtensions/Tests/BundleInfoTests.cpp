#include <RuvoFoundationExtensions/BundleInfo.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using Platform::Foundation::Bundle;

namespace {

class BundleInfo : public testing::Test {
protected:
    BundleInfo() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bundle-info-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
    }
    ~BundleInfo() override { std::filesystem::remove_all(folder_); }
    Bundle bundleWithInfo(const std::string& json) const {
        std::ofstream(folder_ / "Info.json") << json;
        return Bundle(folder_);
    }
    std::filesystem::path folder_;
};

TEST_F(BundleInfo, ReadsEachPropertyFromItsOwnKey) {
    const auto bundle = bundleWithInfo(
        R"({"CFBundleShortVersionString": "5.2", "CFBundleVersion": "5207", "CFBundleName": "Sparrowick"})");
    EXPECT_EQ(RuvoFoundationExtensions::releaseVersionNumber(bundle), "5.2");
    EXPECT_EQ(RuvoFoundationExtensions::buildVersionNumber(bundle), "5207");
    EXPECT_EQ(RuvoFoundationExtensions::name(bundle), "Sparrowick");
}

TEST_F(BundleInfo, MissingKeysNonTextValuesAndMissingDictionariesGiveAbsent) {
    const auto bundle = bundleWithInfo(R"({"CFBundleShortVersionString": 5.2, "CFBundleVersion": null})");
    EXPECT_EQ(RuvoFoundationExtensions::releaseVersionNumber(bundle), std::nullopt);
    EXPECT_EQ(RuvoFoundationExtensions::buildVersionNumber(bundle), std::nullopt);
    EXPECT_EQ(RuvoFoundationExtensions::name(bundle), std::nullopt);
    const Bundle empty(folder_ / "missing");
    EXPECT_EQ(RuvoFoundationExtensions::releaseVersionNumber(empty), std::nullopt);
}

} // namespace
