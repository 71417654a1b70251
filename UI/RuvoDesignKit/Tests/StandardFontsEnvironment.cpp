#include <Platform/RichText/Testing/StandardFontConfiguration.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

/// Every test of the program runs under the tests' own font configuration: the kit's fonts come from fontconfig's
/// generic families, and the golden renders name the DejaVu faces, which the machine may not put first.
class StandardFonts final : public testing::Environment {
public:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "design-kit-fonts-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        Platform::RichText::Testing::useStandardFontConfiguration(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::filesystem::path folder_;
};

[[maybe_unused]] testing::Environment* const standardFonts = testing::AddGlobalTestEnvironment(new StandardFonts);

} // namespace
