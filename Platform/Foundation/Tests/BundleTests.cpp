/*
 * Tests Bundle on a temporary folder that the fixture makes for each test and removes afterwards.
 * The tests write an Info.json or resource files there, then read them back through a Bundle. The
 * last test needs no such folder: it looks up the built library and the test program by an address
 * inside each.
 */
#include <Platform/Foundation/Bundle.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using Platform::Foundation::Bundle;

namespace {

class BundleTest : public testing::Test {
protected:
    BundleTest() {
        // mkdtemp replaces the six X's in place, so the pattern must be a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "bundle-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
    }
    ~BundleTest() override { std::filesystem::remove_all(folder_); }
    // The temporary stream closes at the end of the statement, so the text is written out before a
    // Bundle reads it. Writing a name again replaces the old text.
    void write(const std::string& name, const std::string& text) const { std::ofstream(folder_ / name) << text; }
    std::filesystem::path folder_;
};

TEST_F(BundleTest, ReadsTextValuesOfTheInformationDictionary) {
    write("Info.json",
          R"({"CFBundleShortVersionString": "5.2.1", "CFBundleVersion": 52, "CFBundleName": "Sparrowick"})");
    const Bundle bundle(folder_);
    ASSERT_TRUE(bundle.infoDictionary());
    EXPECT_EQ(bundle.infoText("CFBundleShortVersionString"), "5.2.1");
    EXPECT_EQ(bundle.infoText("CFBundleName"), "Sparrowick");
    // A number is not turned into text: 52 gives none, just as an absent key does.
    EXPECT_EQ(bundle.infoText("CFBundleVersion"), std::nullopt);
    EXPECT_EQ(bundle.infoText("CFBundleIdentifier"), std::nullopt);
    EXPECT_EQ(bundle.infoText("cfbundlename"), std::nullopt);
}

TEST_F(BundleTest, ExecutableIsNamedRelativeToTheFolder) {
    write("Info.json", R"({"CFBundleExecutable": "Contents/MacOS/Host"})");
    EXPECT_EQ(Bundle(folder_).executablePath(), folder_ / "Contents/MacOS/Host");
    write("Info.json", R"({"CFBundleExecutable": 3})");
    EXPECT_EQ(Bundle(folder_).executablePath(), std::nullopt);
    write("Info.json", R"({})");
    EXPECT_EQ(Bundle(folder_).executablePath(), std::nullopt);
}

TEST_F(BundleTest, AMissingOrMalformedInformationDictionaryIsAbsent) {
    // Being valid JSON is not enough: an array or a string at the root counts as absent, like an
    // empty or cut-off text.
    for (const char* text : {"", "[1, 2]", "\"text\"", "{\"CFBundleName\": "}) {
        SCOPED_TRACE(text);
        write("Info.json", text);
        const Bundle bundle(folder_);
        EXPECT_FALSE(bundle.infoDictionary());
        EXPECT_EQ(bundle.infoText("CFBundleName"), std::nullopt);
    }
    EXPECT_FALSE(Bundle(folder_ / "missing").infoDictionary());
}

TEST_F(BundleTest, FindsResourcesThatExist) {
    write("prompt.md", "text");
    write("README", "text");
    const Bundle bundle(folder_);
    EXPECT_EQ(bundle.path("prompt", "md"), folder_ / "prompt.md");
    EXPECT_EQ(bundle.path("README"), folder_ / "README");
    // Without an extension the name must be the whole file name, so "prompt" does not find
    // prompt.md.
    EXPECT_EQ(bundle.path("prompt"), std::nullopt);
    EXPECT_EQ(bundle.path("missing", "md"), std::nullopt);
    // Joined to the folder, an empty name would give the folder itself, which exists but is not a
    // resource.
    EXPECT_EQ(bundle.path(""), std::nullopt);
    EXPECT_EQ(Bundle::main().resourcePath().filename(), "PlatformFoundationTests.resources");
}

} // namespace

namespace {

TEST(BundleContainingTest, IsTheResourceFolderBesideTheFileHoldingTheAddress) {
    // A function of the Foundation library itself lies in libPlatformFoundation.so.
    const auto library = Bundle::containing(reinterpret_cast<const void*>(&Bundle::containing));
    ASSERT_TRUE(library);
    EXPECT_EQ(library->resourcePath().filename(), "PlatformFoundation.resources");
    EXPECT_TRUE(std::filesystem::exists(library->resourcePath().parent_path() / "libPlatformFoundation.so"));

    // Static storage places the variable inside the program's loaded image, where a stack or heap
    // address would not lie.
    static const int inTheProgram = 0;
    const auto program = Bundle::containing(&inTheProgram);
    ASSERT_TRUE(program);
    EXPECT_EQ(program->resourcePath(), Bundle::main().resourcePath());
}

} // namespace
