#include <PowerUseService/Database/ReadOnlyDatabase.hpp>

#include "PowerLogFixture.hpp"

#include <Platform/FileKeeper/LinuxFileKeeperService.hpp>
#include <Platform/FileKeeper/Testing/ScopedFilePermissionChecks.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace PowerUseService {
namespace {

using Platform::Foundation::Date;
using Testing::PowerLogFixture;
using OpenError = ReadOnlyDatabase::OpenError;
using QueryError = ReadOnlyDatabase::QueryError;
using Value = ReadOnlyDatabase::Value;
using Parameter = ReadOnlyDatabase::Parameter;

const Platform::FileKeeper::LinuxFileKeeperService files;

Date later() {
    return Date::now().addingTimeInterval(3600);
}

std::optional<OpenError::Case> openFailure(const std::string& path) {
    try {
        ReadOnlyDatabase database(path, later(), files);
        return std::nullopt;
    } catch (const OpenError& error) {
        return error.errorCase();
    }
}

template <typename Body> std::optional<QueryError::Case> queryFailure(Body&& body) {
    try {
        body();
        return std::nullopt;
    } catch (const QueryError& error) {
        return error.errorCase();
    }
}

TEST(ReadOnlyDatabaseTests, AMissingFileFailsWithoutAskingSQLite) {
    const Testing::TemporaryFolder folder;
    const std::uint64_t opensBefore = ReadOnlyDatabase::openCountForTesting();
    EXPECT_EQ(openFailure((folder.path() / "absent.sqlite").string()), OpenError::Case::fileMissing);
    EXPECT_EQ(ReadOnlyDatabase::openCountForTesting(), opensBefore);

    const PowerLogFixture present("CREATE TABLE t (x)");
    EXPECT_EQ(openFailure(present.path()), std::nullopt);
    EXPECT_EQ(ReadOnlyDatabase::openCountForTesting(), opensBefore + 1);
}

TEST(ReadOnlyDatabaseTests, AFileWithoutReadPermissionIsAccessDenied) {
    const PowerLogFixture fixture("CREATE TABLE t (x)");
    ASSERT_EQ(::chmod(fixture.path().c_str(), 0), 0);
    const Platform::FileKeeper::Testing::ScopedFilePermissionChecks checked;
    EXPECT_EQ(openFailure(fixture.path()), OpenError::Case::accessDenied);
}

TEST(ReadOnlyDatabaseTests, AFileThatIsNoDatabaseOpensAndFailsItsFirstStatement) {
    const PowerLogFixture fixture(std::string(8192, 'x'), PowerLogFixture::Contents::bytes);
    ReadOnlyDatabase database(fixture.path(), later(), files);
    EXPECT_EQ(queryFailure([&] { (void)database.columnNames(PowerLogTable::battery); }), QueryError::Case::failed);
}

TEST(ReadOnlyDatabaseTests, CellsMapToValuesWithBLOBAndNULLAsNull) {
    const PowerLogFixture fixture("CREATE TABLE cells (i INTEGER, r REAL, t TEXT, b BLOB, n);"
                                  "INSERT INTO cells VALUES (-7, 2.5, 'caf\xC3\xA9', x'00ff', NULL);"
                                  "INSERT INTO cells VALUES (9223372036854775807, -0.0, '', x'', 'text');");
    ReadOnlyDatabase database(fixture.path(), later(), files);
    const auto rows = database.rows("SELECT i, r, t, b, n FROM cells ORDER BY rowid");
    const std::vector<ReadOnlyDatabase::Row> expected{
        {Value::integer(-7), Value::real(2.5), Value::text("caf\xC3\xA9"), Value::null(), Value::null()},
        {Value::integer(std::numeric_limits<std::int64_t>::max()), Value::real(-0.0), Value::text(""), Value::null(),
         Value::text("text")},
    };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(database.rows("SELECT i FROM cells WHERE i > ?", {Parameter::real(1e300)}),
              std::vector<ReadOnlyDatabase::Row>{});
    EXPECT_EQ(database.rows("SELECT ?, ?", {Parameter::text("a'b"), Parameter::real(0.25)}),
              (std::vector<ReadOnlyDatabase::Row>{{Value::text("a'b"), Value::real(0.25)}}));
    EXPECT_NE(Value::real(std::numeric_limits<double>::quiet_NaN()),
              Value::real(std::numeric_limits<double>::quiet_NaN()));
}

TEST(ReadOnlyDatabaseTests, ColumnNamesKeepTheirCaseAndAMissingTableHasNone) {
    const PowerLogFixture fixture(
        "CREATE TABLE PLApplicationAgent_EventForward_FrontmostApp (ID INTEGER PRIMARY KEY, timestamp REAL, BundleID)");
    ReadOnlyDatabase database(fixture.path(), later(), files);
    EXPECT_EQ(database.columnNames(PowerLogTable::frontmostApp),
              (std::set<std::string>{"ID", "timestamp", "BundleID"}));
    EXPECT_EQ(database.columnNames(PowerLogTable::coalitionInterval), std::set<std::string>{});
}

std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A reader of a WAL-mode file in a writable folder makes no "-wal" or "-shm" file beside it, and still reads what a
// writer that has the file open committed to its log.
TEST(ReadOnlyDatabaseTests, AWALModeDatabaseIsReadWithoutAnyFileMadeBesideIt) {
    const PowerLogFixture fixture("PRAGMA journal_mode=WAL; CREATE TABLE t (x); INSERT INTO t VALUES (1);");
    const auto folder = std::filesystem::path(fixture.path()).parent_path();
    const std::set<std::string> alone{"power-log.sqlite"};
    ASSERT_EQ(namesIn(folder), alone);
    {
        ReadOnlyDatabase database(fixture.path(), later(), files);
        EXPECT_EQ(database.rows("SELECT x FROM t"), (std::vector<ReadOnlyDatabase::Row>{{Value::integer(1)}}));
        EXPECT_EQ(namesIn(folder), alone);
    }
    EXPECT_EQ(namesIn(folder), alone);

    auto writer = Platform::SQLite::Database::open(fixture.path());
    writer->execute("INSERT INTO t VALUES (2)");
    const auto writersFiles = namesIn(folder);
    ASSERT_EQ(writersFiles,
              (std::set<std::string>{"power-log.sqlite", "power-log.sqlite-shm", "power-log.sqlite-wal"}));
    {
        ReadOnlyDatabase database(fixture.path(), later(), files);
        EXPECT_EQ(database.rows("SELECT x FROM t ORDER BY x"),
                  (std::vector<ReadOnlyDatabase::Row>{{Value::integer(1)}, {Value::integer(2)}}));
    }
    EXPECT_EQ(namesIn(folder), writersFiles);
    writer.reset();
    EXPECT_EQ(namesIn(folder), alone);

    // A path with the characters a URI gives a meaning to is still the same file.
    const Testing::TemporaryFolder odd;
    const auto oddPath = odd.path() / "50% off?#1.sqlite";
    std::filesystem::copy_file(fixture.path(), oddPath);
    ReadOnlyDatabase database(oddPath.string(), later(), files);
    EXPECT_EQ(database.rows("SELECT count(*) FROM t"), (std::vector<ReadOnlyDatabase::Row>{{Value::integer(2)}}));
    EXPECT_EQ(namesIn(odd.path()), std::set<std::string>{"50% off?#1.sqlite"});
}

TEST(ReadOnlyDatabaseTests, AFailureCountsAsTimedOutOnceTheDeadlineHasPassedExceptABindFailure) {
    const PowerLogFixture fixture("CREATE TABLE t (x)");
    struct Case {
        const char* name;
        const char* sql;
        std::vector<Parameter> parameters;
        bool deadlinePassed;
        QueryError::Case expected;
    };
    const std::vector<Case> cases{
        {"compile failure before the deadline", "SELECT * FROM absent", {}, false, QueryError::Case::failed},
        {"compile failure after the deadline", "SELECT * FROM absent", {}, true, QueryError::Case::timedOut},
        {"step failure before the deadline",
         "SELECT abs(-9223372036854775807 - 1)",
         {},
         false,
         QueryError::Case::failed},
        {"step failure after the deadline",
         "SELECT abs(-9223372036854775807 - 1)",
         {},
         true,
         QueryError::Case::timedOut},
        {"bind failure after the deadline",
         "SELECT ?",
         {Parameter::real(1), Parameter::real(2)},
         true,
         QueryError::Case::failed},
    };
    for (const Case& c : cases) {
        const Date deadline = c.deadlinePassed ? Date::distantPast() : later();
        ReadOnlyDatabase database(fixture.path(), deadline, files);
        EXPECT_EQ(queryFailure([&] { (void)database.rows(c.sql, c.parameters); }), c.expected) << c.name;
    }
}

TEST(ReadOnlyDatabaseTests, AStatementStillRunningAtTheDeadlineIsInterrupted) {
    // Counts without end: only the deadline stops it.
    const PowerLogFixture fixture("CREATE TABLE t (x)");
    ReadOnlyDatabase database(fixture.path(), Date::now().addingTimeInterval(0.2), files);
    EXPECT_EQ(queryFailure([&] {
                  (void)database.rows("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
                                      "SELECT count(*) FROM n");
              }),
              QueryError::Case::timedOut);
}

} // namespace
} // namespace PowerUseService
