#include "TemporaryFolder.hpp"

#include <Platform/SQLite/Database.hpp>
#include <Platform/SQLite/TablePages.hpp>

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

namespace Platform::SQLite {
namespace {

using Testing::TemporaryFolder;

} // namespace

void PrintTo(const PageRow& row, std::ostream* out) {
    *out << "row " << row.rowid << ":";
    for (const DatabaseValue& value : row.values) {
        *out << " " << describe(value);
    }
}

namespace {

std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    return bytes.str();
}

/// The rows SQLite itself reads of `table`, as the pages hold them (its reals are never whole numbers, which a record
/// may hold as integers).
std::vector<PageRow> rowsOf(Database& db, const std::string& table) {
    std::vector<PageRow> rows;
    for (const auto& row : db.fetchAll("SELECT rowid, * FROM \"" + table + "\" ORDER BY rowid")) {
        PageRow read{*row[0].integer(), {}};
        for (std::size_t n = 1; n < row.count(); ++n) {
            read.values.push_back(row[n]);
        }
        rows.push_back(std::move(read));
    }
    return rows;
}

class TablePagesTests : public ::testing::Test {
protected:
    /// A table of every kind of value, long texts among them that spill onto overflow pages, and a page size small
    /// enough for a tree of several levels.
    void SetUp() override {
        const auto db = Database::open(path);
        db->execute(R"(PRAGMA page_size = 1024;
            CREATE TABLE "kinds" ("id" TEXT PRIMARY KEY, "number" INTEGER, "real" REAL, "text" TEXT, "bytes" BLOB);)");
        const std::int64_t numbers[] = {
            0, 1, -1, 127, -128, 32767, 70000, -8388608, 2147483647, 140737488355327, -9223372036854775807 - 1};
        for (int n = 0; n < 400; ++n) {
            db->execute(R"(INSERT INTO "kinds" VALUES (?, ?, ?, ?, ?))",
                        {std::string("row ") + std::to_string(n), numbers[n % std::size(numbers)], n * 0.25 + 0.125,
                         n % 50 == 0 ? std::string(3000 + n, 'x') : std::string(n % 7, 't'),
                         n % 3 == 0 ? DatabaseValue() : DatabaseValue(Blob{std::string(n % 11, '\x01')})});
        }
        root = static_cast<std::uint32_t>(
            *db->fetchOne(R"(SELECT "rootpage" FROM "sqlite_master" WHERE "name" = 'kinds')")->operator[](0).integer());
        expected = rowsOf(*db, "kinds");
    }

    TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "kinds.sqlite";
    std::uint32_t root = 0;
    std::vector<PageRow> expected;
};

TEST_F(TablePagesTests, ATablesPagesReadAsSQLiteReadsItsRows) {
    EXPECT_EQ(tableRowsFromPages(bytesOf(path), root), expected);
}

TEST_F(TablePagesTests, PagesThatCannotBeReadHideOnlyTheirOwnRows) {
    std::string file = bytesOf(path);
    // Two leaves a third and two thirds into the table overwritten: a scan from either end stops at the first it
    // meets, the pages read past both.
    const auto rows = tableRowsFromPages(file, root);
    std::vector<std::size_t> leaves;
    for (std::uint32_t page = 2; page <= file.size() / 1024; ++page) {
        if (file[(page - 1) * 1024] == 0x0D) {
            leaves.push_back(page);
        }
    }
    ASSERT_GT(leaves.size(), 6u);
    for (const std::size_t page : {leaves[leaves.size() / 3], leaves[2 * leaves.size() / 3]}) {
        std::fill_n(file.begin() + static_cast<std::ptrdiff_t>((page - 1) * 1024), 1024, '\x5a');
    }
    const auto read = tableRowsFromPages(file, root);
    EXPECT_LT(read.size(), expected.size());
    EXPECT_GT(read.size(), expected.size() * 3 / 5);
    for (const PageRow& row : read) {
        EXPECT_THAT(expected, ::testing::Contains(row));
    }
}

TEST_F(TablePagesTests, BytesThatAreNoDatabaseYieldNothing) {
    const std::string file = bytesOf(path);
    for (const std::string& bytes :
         {std::string(), std::string("SQLite format 3"), std::string(4096, '\xff'), file.substr(0, 100)}) {
        EXPECT_THAT(tableRowsFromPages(bytes, 1), ::testing::IsEmpty());
    }
    EXPECT_THAT(tableRowsFromPages(file, 100000), ::testing::IsEmpty());
}

} // namespace
} // namespace Platform::SQLite
