#include "FolderIndexTesting.hpp"

#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabase.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexSQL.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <gtest/gtest.h>

namespace {

using namespace CapabilityFront;
using CapabilityFront::Testing::TemporaryFolder;
using CapabilityFront::Testing::TestInfoProvider;
using Platform::Foundation::Date;
using Platform::SQLite::Database;

const auto acceptAll = [](const std::string&) { return true; };

TEST(FolderIndexSQL, LikeEscapingAndThirds) {
    const std::pair<const char*, const char*> escapes[] = {
        {"a_b%c\\d", "a\\_b\\%c\\\\d"}, {"caf\xC3\xA9", "caf%"}, {"\xC3\xA9\xC3\xA8x\xC3\xA9", "%x%"},
        {"50%\xC3\xA9", "50\\%%"},      {"x%\xC3\xA9", "x\\%%"}, {"", ""},
    };
    for (const auto& [text, expected] : escapes) {
        EXPECT_EQ(FolderIndexSQL::likeEscaped(std::string_view(text)), expected) << text;
    }
    const std::pair<std::size_t, std::array<std::size_t, 3>> cuts[] = {
        {3, {1, 1, 1}}, {7, {3, 2, 2}}, {10, {4, 3, 3}}, {8, {3, 3, 2}}};
    for (const auto& [n, sizes] : cuts) {
        const std::u32string text(n, U'x');
        const auto parts = FolderIndexSQL::thirds(text);
        EXPECT_EQ((std::array{parts[0].size(), parts[1].size(), parts[2].size()}), sizes) << n;
    }
    const auto document = FolderIndexSQL::closenessCondition("document");
    ASSERT_TRUE(document.has_value());
    ASSERT_EQ(document->values.size(), 7U);
    EXPECT_EQ(*document->values[2].integer(), 6);
    EXPECT_EQ(*document->values[3].integer(), 14);
    EXPECT_EQ(*document->values[4].text(), "%doc%");
    EXPECT_EQ(*document->values[5].text(), "%ume%");
    EXPECT_EQ(*document->values[6].text(), "%nt%");
    EXPECT_EQ(*FolderIndexSQL::closenessCondition("\xC3\xA9t\xC3\xA9")->values[3].integer(), 12) << "2n + 6";
    EXPECT_FALSE(FolderIndexSQL::closenessCondition("ab").has_value());
}

class FolderIndexNameSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_shared<FolderIndexDatabase>(std::make_shared<TestInfoProvider>(temporary.path()));
        store->bootstrap();
        std::vector<FolderScanRecord> rows;
        for (const char* path :
             {"/Users/u", "/Users/u/Pictures/Photos", "/Users/u/photos", "/Users/u/Photos Library", "/Users/u/a_b",
              "/Users/u/axb", "/Users/u/caf\xC3\xA9", "/Users/u/cafe", "/Users/u/caf", "/Users/u/Library/Photos",
              "/Users/u/library/x/Photos", "/Users/u/Library2/Photos", "/Users/u/Doc", "/Users/u/Docs",
              "/Users/u/x/Documents", "/Users/u/y/Documents", "/Users/uu/Photos", "/Users/u/Photos"}) {
            rows.emplace_back(path, 0, 0, 10, std::nullopt, 0, Date::fromTimeIntervalSince1970(5), std::nullopt,
                              std::nullopt, std::nullopt, ExtensionHistogram(), std::nullopt);
        }
        (void)store->upsertFolders(rows, Date(), std::nullopt);
    }
    std::vector<std::string> paths(std::vector<std::string> names, std::vector<std::string> excluded = {},
                                   std::ptrdiff_t limit = 100) {
        return store->folderPaths("/Users/u", names, excluded, limit, acceptAll);
    }
    TemporaryFolder temporary;
    std::shared_ptr<FolderIndexDatabase> store;
};

TEST_F(FolderIndexNameSearchTest, FolderPaths) {
    EXPECT_EQ(paths({"Photos"}, {"/Users/u/Library"}),
              (std::vector<std::string>{"/Users/u/Library2/Photos", "/Users/u/Photos", "/Users/u/Pictures/Photos",
                                        "/Users/u/photos"}));
    EXPECT_EQ(paths({"a_b"}), std::vector<std::string>{"/Users/u/a_b"}) << "the underscore is escaped";
    EXPECT_EQ(paths({"caf\xC3\xA9"}),
              (std::vector<std::string>{"/Users/u/caf", "/Users/u/cafe", "/Users/u/caf\xC3\xA9"}))
        << "the accented letter is a wildcard; the predicate decides";
    EXPECT_EQ(paths({"Photos"}, {}, 2).size(), 2U);
    EXPECT_TRUE(paths({"Photos"}, {}, 0).empty());
    EXPECT_TRUE(paths({"u"}).empty()) << "never the base itself";
    const auto onlyLower = store->folderPaths("/Users/u", {"photos"}, {}, 10,
                                              [](const std::string& path) { return path.ends_with("/photos"); });
    EXPECT_EQ(onlyLower, std::vector<std::string>{"/Users/u/photos"});
    store->close();
    EXPECT_TRUE(paths({"", ""}).empty()) << "no usable name runs nothing, even on a closed store";
}

TEST_F(FolderIndexNameSearchTest, OwnNamesCloseToWords) {
    const auto names = store->folderOwnNames("/Users/u", {"document", "ab"}, {}, 10, acceptAll);
    EXPECT_EQ(names, (std::vector<std::string>{"Doc", "Documents"}))
        << "distinct names, in row order; Docs is not close";
    EXPECT_TRUE(store->folderOwnNames("/Users/u", {"ab", "x"}, {}, 10, acceptAll).empty());
    EXPECT_TRUE(store->folderOwnNames("/Users/u", {"document"}, {}, 0, acceptAll).empty());
    EXPECT_EQ(store->folderOwnNames("/Users/u", {"document"}, {"/Users/u/X"}, 10, acceptAll),
              (std::vector<std::string>{"Doc", "Documents"}))
        << "the second Documents folder still names it";
    store->write([](Database& db) { db.execute("UPDATE folders SET parent_id = NULL"); });
    EXPECT_EQ(store->folderOwnNames("/Users/u", {"Photos"}, {}, 1, acceptAll), std::vector<std::string>{"Photos"});
}

TEST_F(FolderIndexNameSearchTest, SubtreeTotals) {
    EXPECT_EQ(store->subtreeTotals("/nothing"), std::nullopt);
    EXPECT_EQ(store->subtreeTotals("/Users/u/x"), (FolderSubtreeTotals{10, Date::fromTimeIntervalSince1970(5)}));
    store->write([](Database& db) { db.execute("UPDATE folders SET newest_child_modified_at = NULL"); });
    EXPECT_EQ(store->subtreeTotals("/Users/u/x"), (FolderSubtreeTotals{10, std::nullopt}));
}

} // namespace
