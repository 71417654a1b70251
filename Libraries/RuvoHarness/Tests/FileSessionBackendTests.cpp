/*
 * Runs the file backend against a real temporary folder and checks both what it returns and what
 * it leaves on disk. Most tests append messages through the fixture's backend, then compare load()
 * and list() with the raw bytes and file names. The session folder does not exist at the start,
 * since the first append creates it. Two tests fork a writer process, wait for a byte on a pipe
 * and kill it, to show that a session file is whole at any moment. Others open further backends on
 * the same folder, because opening is what clears stale temporary files.
 */
#include <RuvoHarness/Sessions/FileSessionBackend.hpp>
#include <RuvoHarness/Sessions/SessionFileError.hpp>

#include "MessageFixtures.hpp"
#include "TemporaryFolder.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

namespace RuvoHarness {
namespace {

namespace fs = std::filesystem;
using Fixtures::fixedID;
using Fixtures::text;
using Fixtures::user;
using Platform::Foundation::Date;
using Platform::Foundation::URL;
using Testing::TemporaryFolder;

class FileSessionBackendTests : public testing::Test {
protected:
    // The order of these members matters: baseDir is built from folder, and the backend from
    // baseDir. The backend is also destroyed first, while its folder still exists.
    TemporaryFolder folder;
    fs::path baseDir = folder.path() / "data" / "sessions";
    double clock = 1000.5;
    // The lambda reads `clock` at each call, so a test can set the member later and the next save
    // carries the new time.
    FileSessionBackend backend{URL::fileURL(baseDir, true), [this] { return Date(clock); }};

    [[nodiscard]] fs::path fileOf(const std::string& sessionID) const {
        return backend.sessionFile(sessionID).filePath();
    }
    [[nodiscard]] std::vector<std::string> namesInBaseDir() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(baseDir)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no defined order; sorting lets tests compare whole lists and
        // address names by index.
        std::ranges::sort(names);
        return names;
    }
};

TEST_F(FileSessionBackendTests, FileNamesStayInsideTheFolderAndMapToThemselves) {
    struct Case {
        std::string sessionID;
        std::string fileName;
    };
    // Leading dots go first, then a remaining ".." and each forbidden character become "_". So
    // "../../x" loses its first two dots and ends as "___x": slash, dot pair, slash. An id with
    // nothing left becomes "default". The explicit length 7 keeps the NUL byte inside the string,
    // and the split literal stops "\xff" from swallowing the "b" of "byte" as a further hex digit.
    const Case cases[] = {
        {"chat/42", "chat_42.json"},
        {"a...b", "a_.b.json"},
        {"a....b", "a__b.json"},
        {"a/../b", "a___b.json"},
        {"../../x", "___x.json"},
        {".hidden", "hidden.json"},
        {"", "default.json"},
        {"...", "default.json"},
        {"é b", "é_b.json"},
        {"日本語-ß_1.x", "日本語-ß_1.x.json"},
        {std::string("a\\b\nc\0d", 7), "a_b_c_d.json"},
        {"bad\xff"
         "byte",
         "bad_byte.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sessionID);
        EXPECT_EQ(FileSessionBackend::fileName(c.sessionID), c.fileName);
        EXPECT_EQ(fileOf(c.sessionID), baseDir / c.fileName);
        // Cutting the 5 characters of ".json" gives the name that list() reports. It has to map to
        // the same file again, or a listed session could not be loaded by its listed name.
        const std::string stem = c.fileName.substr(0, c.fileName.size() - 5);
        EXPECT_EQ(FileSessionBackend::fileName(stem), c.fileName);
    }
}

TEST_F(FileSessionBackendTests, AnEmptyAppendCreatesNothing) {
    backend.appendMessages({}, "s");
    // The parent folder is checked, so neither the session file nor any folder on the way to it
    // may appear.
    EXPECT_FALSE(fs::exists(folder.path() / "data"));
}

TEST_F(FileSessionBackendTests, FirstAppendCreatesTheFoldersAndWritesTheFileForm) {
    const auto first = user(5, {text("see a/b")});
    backend.appendMessages({first}, "chat/42");

    const std::string bytes = TemporaryFolder::read(baseDir / "chat_42.json");
    // The raw text is checked before parsing, since a parser would hide the key order, the escaped
    // slashes and the compact form without line breaks or spaces after colons.
    EXPECT_TRUE(bytes.starts_with(R"({"payload":{"messages":[{)")) << bytes;
    EXPECT_NE(bytes.find(R"(see a\/b)"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find('\n'), std::string::npos);
    EXPECT_EQ(bytes.find("\": "), std::string::npos);
    const auto savedAt = bytes.find("\"savedAt\":");
    const auto sessionID = bytes.find("\"sessionID\":");
    const auto version = bytes.find("\"version\":");
    EXPECT_LT(savedAt, sessionID);
    EXPECT_LT(sessionID, version);

    const auto json = nlohmann::json::parse(bytes);
    EXPECT_EQ(json.size(), 4U);
    // The saved number is the one passed to Date, with its fraction; no conversion to another
    // epoch takes place.
    EXPECT_EQ(json["savedAt"], 1000.5);
    // The file keeps the original id with its slash, although the file name had to replace it.
    // That is why the record loaded below carries "chat/42".
    EXPECT_EQ(json["sessionID"], "chat/42");
    EXPECT_EQ(json["version"], 1);
    ASSERT_EQ(json["payload"]["messages"].size(), 1U);
    EXPECT_EQ(json["payload"]["messages"][0]["createdAt"], 5);
    EXPECT_EQ(json["payload"]["messages"][0]["messageID"], fixedID(5).uuidString());

    const auto record = backend.load("chat/42");
    ASSERT_TRUE(record);
    EXPECT_EQ(*record, SessionRecord("chat/42", Date(1000.5), {{first}}));
}

TEST_F(FileSessionBackendTests, StoredIdsAreSkippedAndAnAppendOfNothingNewLeavesTheFile) {
    // The third message repeats id 1 within the same append, so it is dropped and the first text,
    // "one", wins.
    backend.appendMessages({user(1, {text("one")}), user(2, {text("two")}), user(1, {text("again")})}, "s");
    const std::string before = TemporaryFolder::read(fileOf("s"));

    clock = 2000;
    // Both ids are stored already. The clock has moved to 2000, so any rewrite would change
    // savedAt and show up in the byte comparison, even if the messages stayed the same.
    backend.appendMessages({user(2, {text("changed")}), user(1, {})}, "s");
    EXPECT_EQ(TemporaryFolder::read(fileOf("s")), before);

    // A single new id is enough to save again: id 1 is skipped, id 3 goes to the end, and savedAt
    // moves to 2000.
    backend.appendMessages({user(1, {}), user(3, {text("three")})}, "s");
    const auto record = backend.load("s");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->savedAt, Date(2000));
    EXPECT_EQ(record->payload.messages,
              (std::vector{user(1, {text("one")}), user(2, {text("two")}), user(3, {text("three")})}));
}

TEST_F(FileSessionBackendTests, AnUndecodableFileIsReportedListedEmptyAndKeptAsideOnAppend) {
    // Valid JSON without a payload, so the file can be read but not decoded as a session.
    folder.write(baseDir / "s.json", R"({"sessionID":"s","version":1})");
    const std::string path = (baseDir / "s.json").string();

    testing::internal::CaptureStderr();
    EXPECT_FALSE(backend.load("s"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[sessions] failed to decode " + path + "; ignoring\n");
    // Loading only reports the problem; the file keeps its name and bytes until an append needs
    // the place.
    EXPECT_EQ(TemporaryFolder::read(path), R"({"sessionID":"s","version":1})");

    const auto listed = backend.list();
    ASSERT_EQ(listed.size(), 1U);
    EXPECT_EQ(listed[0].messageCount, 0);

    testing::internal::CaptureStderr();
    // The append has to read the old file to find known ids, hence the same report again. It then
    // moves that file aside and starts the session afresh with the new message.
    backend.appendMessages({user(1, {text("new")})}, "s");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[sessions] failed to decode " + path + "; ignoring\n");
    const auto record = backend.load("s");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->payload.messages, std::vector{user(1, {text("new")})});

    const auto names = namesInBaseDir();
    ASSERT_EQ(names.size(), 2U);
    EXPECT_EQ(names[0], "s.json");
    EXPECT_TRUE(names[1].starts_with("s.json.undecodable-")) << names[1];
    EXPECT_EQ(TemporaryFolder::read(baseDir / names[1]), R"({"sessionID":"s","version":1})");
    // The file set aside no longer ends in ".json", so it does not show up as a second session.
    EXPECT_EQ(backend.list().size(), 1U);
}

TEST_F(FileSessionBackendTests, AnUnreadableFileFailsTheAppendAndIsKept) {
    // A folder that is not empty stands where the session file should be, so reading fails
    // outright. Unlike content that cannot be decoded, this makes the append throw, because
    // messages that cannot be read must not be replaced.
    fs::create_directories(baseDir / "s.json" / "inside");
    EXPECT_FALSE(backend.load("s"));
    EXPECT_THROW(backend.appendMessages({user(1, {text("new")})}, "s"), SessionFileError);
    EXPECT_TRUE(fs::exists(baseDir / "s.json" / "inside"));
}

TEST_F(FileSessionBackendTests, ListingTakesVisibleJSONFilesNewestFirstByFileName) {
    // The folder does not exist yet, and that counts as having no sessions.
    EXPECT_TRUE(backend.list().empty());

    backend.appendMessages({user(1, {}), user(2, {})}, "a");
    backend.appendMessages({user(3, {})}, "b.c");
    backend.appendMessages({user(4, {})}, "d");
    backend.appendMessages({user(5, {})}, "e");
    folder.write(baseDir / "x.txt", "{}");
    folder.write(baseDir / "y.JSON", "{}");
    folder.write(baseDir / ".hidden.json", "{}");
    // A link to nowhere still has a visible ".json" name, so it is listed, but with no readable
    // date or content. It gets distantPast and a count of 0, which puts it last.
    fs::create_symlink(baseDir / "missing", baseDir / "z.json");
    const auto setTime = [&](const std::string& name, long seconds) {
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (baseDir / name).c_str(), times, 0), 0);
    };
    // The times are set after all appends, since another write would reset them. Listings take
    // their date from the file's modification time, not from savedAt, which is 1000.5 in all four
    // files.
    setTime("a.json", 1'700'000'000);
    setTime("b.c.json", 1'800'000'000);
    setTime("d.json", 1'700'000'000);
    setTime("e.json", 1'700'000'000);

    // Equal dates keep the order in which the folder lists the files.
    std::vector<std::string> equalDates;
    // The iteration order is up to the file system, so the expected order of the equal dates is
    // read from the folder instead of being written down.
    for (const auto& entry : fs::directory_iterator(baseDir)) {
        const std::string stem = entry.path().stem().string();
        if (stem == "a" || stem == "d" || stem == "e") {
            equalDates.push_back(stem);
        }
    }
    const Date sharedDate = Date::fromTimeIntervalSince1970(1'700'000'000);
    std::vector<SessionListing> expected{{"b.c", Date::fromTimeIntervalSince1970(1'800'000'000), 1}};
    for (const auto& stem : equalDates) {
        expected.push_back({stem, sharedDate, stem == "a" ? 2 : 1});
    }
    expected.push_back({"z", FileSessionBackend::distantPast, 0});
    EXPECT_EQ(backend.list(), expected);
}

TEST_F(FileSessionBackendTests, DeleteRemovesTheFileAndAMissingOneIsNoError) {
    // No append has run, so even the session folder is missing here.
    EXPECT_NO_THROW(backend.deleteSession("never"));
    backend.appendMessages({user(1, {})}, "s");
    backend.deleteSession("s");
    EXPECT_FALSE(fs::exists(fileOf("s")));
    EXPECT_FALSE(backend.load("s"));
}

TEST_F(FileSessionBackendTests, AWriterKilledMidWriteLeavesTheLastWholeFile) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child loops until it is killed and never returns into the test runner, which would
    // otherwise run the remaining tests and the fixture's cleanup a second time.
    if (child == 0) {
        ::close(ready[0]);
        FileSessionBackend writer(URL::fileURL(baseDir, true));
        const std::string bulk(256 * 1024, 'x');
        for (int number = 1;; ++number) {
            // A new id each time means that no append is skipped, and the large text keeps the
            // writer busy for long enough that the kill may well land in the middle of a write.
            writer.appendMessages({user(number, {text(bulk)})}, "s");
            if (number == 3) {
                (void)!::write(ready[1], "r", 1);
            }
        }
    }
    ::close(ready[1]);
    char byte = 0;
    // The parent has closed its own write end, so if the child dies before its third append,
    // read() returns 0 and the test fails instead of hanging.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);

    testing::internal::CaptureStderr();
    const auto record = backend.load("s");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_TRUE(record);
    // The byte was sent after the third append had returned, so at least three messages must
    // survive, whatever the writer was doing when it was killed.
    EXPECT_GE(record->payload.messages.size(), 3U);
    for (const auto& name : namesInBaseDir()) {
        // A temporary file may be left over. Its leading dot hides it from list(), which therefore
        // still finds one session.
        EXPECT_TRUE(name == "s.json" || name.starts_with(".s.json.tmp-")) << name;
    }
    EXPECT_EQ(backend.list().size(), 1U);
}

/// Creates `name` in `folder`, last changed `age` seconds before now.
void leave(const fs::path& folder, const std::string& name, double age) {
    fs::create_directories(folder);
    const fs::path path = folder / name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "{", 1), 1);
    ::close(fd);
    // The cast below drops the fraction, so a file can look up to a second older than `age`. The
    // ages in use, 30 and 61, stay on their side of the one-minute limit.
    const double when = Date::now().timeIntervalSince1970() - age;
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(when);
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST_F(FileSessionBackendTests, OpeningRemovesItsOwnTemporaryFilesOlderThanAMinute) {
    const std::string uuid = Platform::Foundation::UUID::random().uuidString();
    struct Case {
        std::string name;
        double age;
        bool removed;
    };
    // A file goes only if all of it fits: hidden name, ".json.tmp-" in the middle, a real UUID at
    // the end and an age above a minute. Most of the kept entries are old enough but break one
    // part of the name.
    const Case cases[] = {
        {".s.json.tmp-" + uuid, 61, true},
        {".other session.json.tmp-" + uuid, 3600, true},
        {".s.json.tmp-" + Platform::Foundation::UUID::random().uuidString(), 30, false}, // a writer may be at it
        {"s.json", 3600, false},
        {".s.json.tmp-not-a-uuid", 3600, false},
        {".notes.txt.tmp-" + uuid, 3600, false},
        {"s.json.tmp-" + uuid, 3600, false},
        {".s.json.undecodable-" + uuid, 3600, false},
    };
    for (const auto& testCase : cases) {
        leave(baseDir, testCase.name, testCase.age);
    }
    fs::create_directories(baseDir / (".d.json.tmp-" + uuid));

    std::vector<std::string> lines;
    // The fixture's backend was opened before these files existed, so a new one is needed to
    // trigger the removal. Its third argument receives the log lines that would otherwise go to
    // stderr.
    const FileSessionBackend opened(URL::fileURL(baseDir, true), Date::now,
                                    [&](const std::string& line) { lines.push_back(line); });
    for (const auto& testCase : cases) {
        EXPECT_EQ(fs::exists(baseDir / testCase.name), !testCase.removed) << testCase.name;
    }
    EXPECT_TRUE(fs::is_directory(baseDir / (".d.json.tmp-" + uuid)));
    EXPECT_EQ(lines, std::vector<std::string>{"[sessions] debug: removed 2 stale temporary file(s) from " +
                                              baseDir.string() + "\n"});

    lines.clear();
    // The temporary file aged 30 seconds is still there but still too young, so this open has
    // nothing to remove.
    const FileSessionBackend again(URL::fileURL(baseDir, true), Date::now,
                                   [&](const std::string& line) { lines.push_back(line); });
    EXPECT_TRUE(lines.empty()) << "nothing removed, nothing said";
    // Opening a folder that does not exist must neither log nor create it.
    const FileSessionBackend missing(URL::fileURL(folder.path() / "none", true), Date::now,
                                     [&](const std::string& line) { lines.push_back(line); });
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(fs::exists(folder.path() / "none"));
}

// Writers killed at random moments leave temporary files; the next open a minute later removes every one of them
// and leaves each session whole.
TEST_F(FileSessionBackendTests, TemporaryFilesOfKilledWritersAreGoneAfterTheNextOpen) {
    // A fixed seed gives the same sequence of delays in each run, though where a kill lands still
    // depends on the machine.
    std::mt19937 random(7);
    const std::string bulk(512 * 1024, 'x');
    std::size_t leftovers = 0;
    for (int round = 0; round < 50; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            FileSessionBackend writer(URL::fileURL(baseDir, true));
            // The rounds take turns on three sessions, so later writers append to files that an
            // earlier killed writer left behind.
            const std::string session = "s" + std::to_string(round % 3);
            for (int number = 1;; ++number) {
                // The round is part of the id, so ids do not repeat between rounds as long as a
                // writer makes fewer than 1000 appends: the third message of round 2 has number
                // 2003.
                writer.appendMessages({user(round * 1000 + number, {text(bulk)})}, session);
                // The signal comes after the first append, so each session is sure to hold a
                // message. The parent then waits up to 20 milliseconds before the kill, which
                // spreads the kills over different stages of a write.
                if (number == 1) {
                    (void)!::write(ready[1], "r", 1);
                }
            }
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(ready[0]);
    }
    for (const auto& name : namesInBaseDir()) {
        leftovers += name.find(".tmp-") != std::string::npos ? 1 : 0;
    }
    SCOPED_TRACE(std::to_string(leftovers) + " temporary files were left");

    std::vector<std::string> lines;
    // This clock runs 61 seconds ahead, so leftovers written moments ago already count as older
    // than a minute and the test need not wait.
    const FileSessionBackend opened(
        URL::fileURL(baseDir, true), [] { return Date(Date::now().timeIntervalSinceReferenceDate() + 61); },
        [&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(namesInBaseDir(), (std::vector<std::string>{"s0.json", "s1.json", "s2.json"}));
    // How many files were left is a matter of chance. The log has one summary line if there were
    // any, and none otherwise.
    EXPECT_EQ(lines.size(), leftovers > 0 ? 1U : 0U);
    for (const char* session : {"s0", "s1", "s2"}) {
        testing::internal::CaptureStderr();
        const auto record = backend.load(session);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ASSERT_TRUE(record) << session;
        EXPECT_FALSE(record->payload.messages.empty());
    }
}

} // namespace
} // namespace RuvoHarness
