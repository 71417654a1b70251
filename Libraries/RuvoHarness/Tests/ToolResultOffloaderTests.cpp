/*
 * Runs the offloader against a temporary data folder. Textual output above a token threshold is
 * moved to a file in the session's cache, and a notice takes its place in the outcome. The tests
 * read that file back to check its name, format and access mode, and compare the returned outcome
 * with an expected one. Two further cases cover a write that fails, which gives truncated text and
 * an event on the span, and the purge of a session's caches.
 */
#include <RuvoHarness/Engine/Paths.hpp>
#include <RuvoHarness/Engine/TokenEstimator.hpp>
#include <RuvoHarness/Engine/ToolResultOffloader.hpp>
#include <RuvoHarness/Model/HarnessPrompt.hpp>
#include <RuvoHarness/Tracing/RHTracer.hpp>

#include "DataDirectory.hpp"
#include "TemporaryFolder.hpp"

#include <Platform/Tracing/InMemorySpanProcessor.hpp>
#include <Platform/Tracing/RecordingTracerProvider.hpp>
#include <Platform/Tracing/TracerProvider.hpp>

#include <gtest/gtest.h>

#include <regex>

#include <sys/stat.h>

namespace RuvoHarness {
namespace {

namespace fs = std::filesystem;
using Platform::Foundation::URL;
using Testing::DataDirectory;
using Testing::TemporaryFolder;

class ToolResultOffloaderTests : public testing::Test {
protected:
    TemporaryFolder folder;
    // Members are built in the order they are declared, so the folder must stand above this one,
    // which uses its path. They are destroyed in reverse, so the folder goes last.
    DataDirectory dataDirectory{folder.path()};
    // The first number is the threshold in estimated tokens: 400 letters just stay within it and
    // 401 do not. The second is how many characters are kept when the output cannot be saved.
    ToolResultOffloader offloader{100, 2000};

    [[nodiscard]] fs::path cacheOf(const std::string& session) const {
        return folder.path() / "cache" / "tool_results" / session;
    }
    /// The one file in the session's cache.
    [[nodiscard]] fs::path onlyFile(const std::string& session) const { return onlyFileIn(cacheOf(session)); }
    [[nodiscard]] static fs::path onlyFileIn(const fs::path& cache) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(cache)) {
            files.push_back(entry.path());
        }
        // EXPECT does not stop the test, so the next line must still cope with an empty list,
        // where front() would be undefined.
        EXPECT_EQ(files.size(), 1U);
        return files.empty() ? fs::path() : files.front();
    }
};

// The metadata is the same each time, so comparing an offloaded outcome with a new one also shows
// that metadata passes through unchanged.
ToolOutcome outcome(std::vector<ToolResult> parts) {
    auto result = ToolOutcome::success(std::move(parts), JSONValue::Object{{"exit", 0}});
    return result;
}

ToolResult imagePart() {
    return ToolResult::image(BinaryReferenceBlock{"image/png", FileURLRef(URL::fileURL("/i/x.png")), std::nullopt});
}

TEST_F(ToolResultOffloaderTests, OnlyTextualOutputAboveTheThresholdIsOffloaded) {
    const auto atThreshold = outcome({ToolResult::text(std::string(400, 'a'))});
    EXPECT_EQ(offloader.offload(atThreshold, "t", "s", nullptr), atThreshold);
    // Images do not count towards the threshold however many there are, and the cache folder is
    // not even created.
    std::vector<ToolResult> images(50, imagePart());
    EXPECT_EQ(offloader.offload(outcome(images), "t", "s", nullptr), outcome(images));
    EXPECT_FALSE(fs::exists(folder.path() / "cache"));

    const std::string text(401, 'a');
    // The slash and the space in the call's id become underscores in the file name, and the empty
    // session id falls back to the folder "default".
    const auto offloaded = offloader.offload(outcome({ToolResult::text(text), imagePart()}), "a/b c", "", nullptr);
    const fs::path file = onlyFile("default");
    EXPECT_TRUE(std::regex_match(file.filename().string(), std::regex("a_b_c-[0-9a-f]{8}-[0-9a-f]{3}\\.txt"))) << file;
    EXPECT_EQ(TemporaryFolder::read(file), text);
    EXPECT_EQ(offloaded, outcome({ToolResult::text(HarnessPrompt::persistedOutputNotice(
                                      file.string(), TokenEstimator::estimate(text), text)),
                                  imagePart()}));
}

TEST_F(ToolResultOffloaderTests, JSONIsWrittenPrettyAndOnlyASingleJSONPartMakesAJSONFile) {
    const std::string padding(500, 'x');
    const std::string object = R"({"z":1,"a":{"path":"/tmp/)" + padding + R"("}})";
    // Pretty output sorts the keys, so a comes before z although the input has them the other way
    // round, and it leaves slashes unescaped.
    const std::string pretty = "{\n  \"a\" : {\n    \"path\" : \"/tmp/" + padding + "\"\n  },\n  \"z\" : 1\n}";
    struct Case {
        const char* name;
        std::vector<ToolResult> parts;
        std::string extension;
        std::string content;
    };
    // One object gives a .json file whether it arrives as text or as a JSON part. Two objects are
    // each written pretty and joined by a newline, which is no longer a single JSON document,
    // hence .txt. A string literal is valid JSON but no object, so it is kept as plain text.
    const Case cases[] = {
        {"a text part holding an object", {ToolResult::text(object)}, "json", pretty},
        {"a JSON part",
         {ToolResult::json({{"z", 1}, {"a", JSONValue::Object{{"path", "/tmp/" + padding}}}})},
         "json",
         pretty},
        {"two objects", {ToolResult::text(object), ToolResult::text(object)}, "txt", pretty + "\n" + pretty},
        {"a JSON string literal", {ToolResult::text("\"" + padding + "\"")}, "txt", "\"" + padding + "\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The index of the case gives each one its own session, since onlyFile expects a single
        // file in the folder.
        const std::string session = std::string("s-") + std::to_string(&c - cases);
        (void)offloader.offload(outcome(c.parts), "t", session, nullptr);
        const fs::path file = onlyFile(session);
        EXPECT_EQ(file.extension(), "." + c.extension);
        EXPECT_EQ(TemporaryFolder::read(file), c.content);
    }
}

TEST_F(ToolResultOffloaderTests, WhatAToolReadIsKeptForTheUserAloneWhateverTheUmask) {
    // The harness folder is missing; a group the user shares with others, whose umask would make it 0775 with files
    // at 0664.
    const fs::path harness = folder.path() / ".ruvoharness";
    // While this object lives, the cache is made below the harness folder instead of the fixture's
    // own folder.
    const DataDirectory inHome{harness};
    // The umask belongs to the whole process, so the old one is put back straight after the call.
    const mode_t mask = ::umask(002);
    (void)offloader.offload(outcome({ToolResult::text(std::string(401, 'a'))}), "t", "s", nullptr);
    ::umask(mask);
    // A path that cannot be read gives 01000, which equals neither expected mode, so a missing
    // folder fails the comparison.
    const auto modeOf = [](const fs::path& path) {
        struct stat status {};
        return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 01000;
    };
    for (const auto& made :
         {harness, harness / "cache", harness / "cache" / "tool_results", harness / "cache" / "tool_results" / "s"}) {
        EXPECT_EQ(modeOf(made), 0700U) << made;
    }
    EXPECT_EQ(modeOf(onlyFileIn(harness / "cache" / "tool_results" / "s")), 0600U);
}

TEST_F(ToolResultOffloaderTests, AFailedWriteGivesTheTruncatedTextAndIsRecordedOnTheSpan) {
    // A plain file in the folder's place makes the write fail even for root, which permission bits
    // would not.
    folder.write("cache/tool_results", "a file where the folder should be");
    auto processor = std::make_shared<Platform::Tracing::InMemorySpanProcessor>();
    // The recording provider must be in place before the span starts. It is taken away again below
    // so that later tests do not record into it.
    Platform::Tracing::TracerProvider::registerGlobal(
        std::make_shared<Platform::Tracing::RecordingTracerProvider>(processor));
    const auto span = RHTracer::startSpan("tool", nullptr, std::nullopt);

    // The two letters show which end survives: the first 2000 characters are kept, and the 500
    // that follow are cut and counted in the note.
    const std::string text = std::string(2000, 'k') + std::string(500, 'r');
    const auto offloaded = offloader.offload(outcome({ToolResult::text(text), imagePart()}), "t", "s", span);
    span->end();
    Platform::Tracing::TracerProvider::registerGlobal(nullptr);

    EXPECT_EQ(offloaded, outcome({ToolResult::text(std::string(2000, 'k') +
                                                   "\n... [truncated 500 chars; the full output could not be saved]"),
                                  imagePart()}));
    const auto recorded = processor->ended("tool");
    ASSERT_TRUE(recorded);
    EXPECT_FALSE(recorded->events.empty());
}

TEST_F(ToolResultOffloaderTests, PurgeRemovesBothCachesOfTheSession) {
    // Purging a session that has no caches still reports success. Calling get() waits for the
    // purge to end, so the checks below see its result.
    EXPECT_TRUE(AttachmentCache::purge("never").get());
    folder.write("cache/attachments/s/a.png", "png");
    folder.write("cache/tool_results/s/t.txt", "txt");
    folder.write("cache/tool_results/other/t.txt", "txt");
    EXPECT_TRUE(AttachmentCache::purge("s").get());
    EXPECT_FALSE(fs::exists(folder.path() / "cache/attachments/s"));
    EXPECT_FALSE(fs::exists(folder.path() / "cache/tool_results/s"));
    EXPECT_TRUE(fs::exists(folder.path() / "cache/tool_results/other/t.txt"));
}

} // namespace
} // namespace RuvoHarness
