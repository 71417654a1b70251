/*
 * Checks the lookup of embedded files by name and extension, using the set the build generates
 * from a test folder and small sets made in place. Names keep their folder path and are matched
 * exactly, including case, and a missing file is told apart from an empty one.
 */
#include <Platform/Foundation/EmbeddedResources.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Foundation::TestResources {
// Declared outside the unnamed namespace, since inside it the name would be local to this file and
// could not link to the definition.
std::span<const EmbeddedResource> files();
}

namespace {

using Platform::Foundation::EmbeddedResource;
using Platform::Foundation::EmbeddedResources;

// Built once, on first use, and shared by the tests.
const EmbeddedResources& testResources() {
    static const EmbeddedResources resources(Platform::Foundation::TestResources::files());
    return resources;
}

TEST(EmbeddedResourcesTests, TheBuildEmbedsEveryFileOfTheFolder) {
    EXPECT_EQ(testResources().names(),
              (std::vector<std::string_view>{"Empty.txt", "Nested/Bytes.bin", "README", "Sample.schema.json"}));
}

TEST(EmbeddedResourcesTests, LookUpByNameAndExtension) {
    using namespace std::string_view_literals;
    struct Case {
        std::string_view name;
        std::string_view extension;
        std::optional<std::string_view> bytes;
    };
    // Name and extension are joined with a point, so the same file is found wherever the name is
    // split, and an empty extension takes the name whole. The sv suffix keeps the bytes after the
    // embedded NUL, which a plain literal would lose.
    const std::vector<Case> cases{
        {"Sample.schema", "json", "{\"title\" : \"caf\u00e9\"}\n"},
        {"Sample.schema.json", "", "{\"title\" : \"caf\u00e9\"}\n"},
        {"Nested/Bytes", "bin", "a\0b\xff\n"sv},
        {"README", "", "plain text, no extension"},
        {"Empty", "txt", ""},
        {"Sample", "schema.json", "{\"title\" : \"caf\u00e9\"}\n"},
        {"Sample.schema", "JSON", std::nullopt},
        {"sample.schema", "json", std::nullopt},
        {"Sample", "json", std::nullopt},
        {"Bytes", "bin", std::nullopt},
        {"README", "txt", std::nullopt},
        {"", "", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(testResources().data(c.name, c.extension), c.bytes) << c.name << " " << c.extension;
    }
}

TEST(EmbeddedResourcesTests, TopLevelNamesWithAnExtension) {
    using Names = std::vector<std::string_view>;
    EXPECT_EQ(testResources().topLevelNames("json"), Names{"Sample.schema"});
    EXPECT_EQ(testResources().topLevelNames("txt"), Names{"Empty"});
    EXPECT_EQ(testResources().topLevelNames("bin"), Names{}) << "only in a folder";
    EXPECT_EQ(testResources().topLevelNames("JSON"), Names{});

    // Only names with a stem, no folder and the exact last ending count: ".json" has no stem and
    // "ejson" has no point.
    const EmbeddedResource files[] = {
        {"a.json", ""}, {"a-b.json", ""}, {"Sub/c.json", ""}, {".json", ""}, {"d.json.txt", ""}, {"ejson", ""},
    };
    // Sorting whole names would put a-b.json first, because '-' comes before '.', yet "a" sorts
    // before "a-b" once the ending is gone.
    EXPECT_EQ(EmbeddedResources(files).topLevelNames("json"), (Names{"a", "a-b"})) << "sorted after the ending goes";
}

TEST(EmbeddedResourcesTests, AnEmptySetHoldsNothing) {
    const EmbeddedResources empty{std::span<const EmbeddedResource>{}};
    EXPECT_EQ(empty.data("Sample.schema", "json"), std::nullopt);
    EXPECT_TRUE(empty.names().empty());
    EXPECT_TRUE(empty.topLevelNames("json").empty());
}

} // namespace
