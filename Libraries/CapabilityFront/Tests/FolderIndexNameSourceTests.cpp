#include <CapabilityFront/FolderIntelligenceService/FolderIndexReaderError.hpp>
#include <CapabilityFront/Folders/FolderIndexNameSource.hpp>
#include <CapabilityFront/Testing/FakeFolderIndexReader.hpp>

#include <Platform/Concurrency/Task.hpp>
#include <Platform/Concurrency/TaskContext.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;
using FolderInsightServiceAPI::FolderTotals;
using Platform::Foundation::Date;
using Strings = std::vector<std::string>;

/// The fake index, with the names and limits the source asks for and an error to throw on demand.
class RecordingReader final : public FolderIndexReading {
public:
    struct Ask {
        Strings names;
        std::ptrdiff_t limit = 0;
        friend bool operator==(const Ask&, const Ask&) = default;
    };

    FakeFolderIndexReader fake;
    std::function<void()> fail;

    std::vector<FolderInsightServiceAPI::FolderAnswer> answers(const Strings& requests, bool includeChildren,
                                                               Date now) const override {
        return fake.answers(requests, includeChildren, now);
    }
    FolderInsightServiceAPI::IndexOverview overview(std::ptrdiff_t days, Date now) const override {
        return fake.overview(days, now);
    }
    Strings folders(const Strings& names, const PathPredicate& accept, std::ptrdiff_t limit) const override {
        record(foldersAsks_, names, limit);
        return fake.folders(names, accept, limit);
    }
    Strings folderNames(const Strings& names, const PathPredicate& accept, std::ptrdiff_t limit) const override {
        record(closeAsks_, names, limit);
        return fake.folderNames(names, accept, limit);
    }
    std::unordered_map<std::string, FolderTotals> totals(const Strings& names) const override {
        {
            const std::lock_guard lock(mutex_);
            ++totalsCalls_;
        }
        if (fail) {
            fail();
        }
        return fake.totals(names);
    }

    std::vector<Ask> foldersAsks() const {
        const std::lock_guard lock(mutex_);
        return foldersAsks_;
    }
    std::vector<Ask> closeAsks() const {
        const std::lock_guard lock(mutex_);
        return closeAsks_;
    }

private:
    void record(std::vector<Ask>& asks, const Strings& names, std::ptrdiff_t limit) const {
        {
            const std::lock_guard lock(mutex_);
            asks.push_back({names, limit});
        }
        if (fail) {
            fail();
        }
    }

    mutable std::mutex mutex_;
    mutable std::vector<Ask> foldersAsks_; // guarded by mutex_
    mutable std::vector<Ask> closeAsks_;   // guarded by mutex_
    mutable int totalsCalls_ = 0;          // guarded by mutex_
};

std::vector<FolderName> names(const Strings& texts) {
    std::vector<FolderName> out;
    for (const auto& text : texts) {
        out.push_back(FolderName::make(text).value());
    }
    return out;
}

struct Fixture {
    std::shared_ptr<RecordingReader> reader = std::make_shared<RecordingReader>();
    FolderIndexNameSource source{std::shared_ptr<const FolderIndexReading>(reader)};
};

Strings numbered(const std::string& name, int count) {
    Strings paths;
    for (int i = 0; i < count; ++i) {
        paths.push_back("P" + std::to_string(10000 + i) + "/" + name);
    }
    return paths;
}

TEST(FolderIndexNameSource, WithoutAReaderAnswersAtOnce) {
    for (const auto reason :
         {FolderIndexReaderUnavailable::needsMacOS15, FolderIndexReaderUnavailable::storageUnavailable}) {
        const FolderIndexNameSource source{std::unexpected(reason)};
        EXPECT_EQ(source.key(), "folder_index");
        EXPECT_EQ(source.folders(names({"Site"})),
                  std::unexpected(FolderNameSourceUnavailable(reason == FolderIndexReaderUnavailable::needsMacOS15
                                                                  ? "needs_macos_15"
                                                                  : "storage_unavailable")));
        EXPECT_TRUE(source.folderNames(names({"Site"})).empty());
        EXPECT_TRUE(source.facts({"Site"}).empty());
    }
}

TEST(FolderIndexNameSource, IndexFailures) {
    struct Case {
        std::function<void()> fail;
        std::string reason;
    };
    const std::vector<Case> cases{
        {[] { throw FolderIndexReaderError::noIndex(); }, "no_index"},
        {[] { throw FakeFolderIndexReader::ReadFailure(); }, "unreadable"},
        {[] { throw 42; }, "unreadable"},
    };
    for (const auto& testCase : cases) {
        Fixture fixture;
        fixture.reader->fake.folderNamesValue = {"Sites"};
        fixture.reader->fake.totalsValue.emplace("Site", FolderTotals(1, std::nullopt));
        fixture.reader->fail = testCase.fail;
        EXPECT_EQ(fixture.source.folders(names({"Site"})),
                  std::unexpected(FolderNameSourceUnavailable(testCase.reason)));
        EXPECT_TRUE(fixture.source.folderNames(names({"Site"})).empty());
        EXPECT_TRUE(fixture.source.facts({"Site"}).empty());
    }
}

TEST(FolderIndexNameSource, FoldersByName) {
    struct Case {
        Strings requests;
        Strings index;
        Strings expected;
    };
    const std::vector<Case> cases{
        {{}, {"Site"}, {}},
        {{"Projects/Site"},
         {"Projects/Site", "Projects/Site/Old", "Work/Projects/Site", "Work/Site", "projects/SITE"},
         {"Projects/Site", "Work/Projects/Site", "projects/SITE"}},
        // Decomposed capitals find the composed folder.
        {{"RE\u0301SUME\u0301S"},
         {"Docs/r\u00e9sum\u00e9s", "Docs/resumes", "r\u00e9sum\u00e9s"},
         {"Docs/r\u00e9sum\u00e9s", "r\u00e9sum\u00e9s"}},
    };
    for (const auto& testCase : cases) {
        Fixture fixture;
        fixture.reader->fake.foldersValue = testCase.index;
        EXPECT_EQ(fixture.source.folders(names(testCase.requests)), testCase.expected);
    }
}

TEST(FolderIndexNameSource, AtMost2000PathsPerName) {
    {
        Fixture fixture;
        fixture.reader->fake.foldersValue = numbered("node_modules", 2500);
        const auto paths = fixture.source.folders(names({"node_modules"}));
        ASSERT_TRUE(paths.has_value());
        EXPECT_EQ(*paths, numbered("node_modules", 2000));
        EXPECT_EQ(fixture.reader->foldersAsks(), (std::vector<RecordingReader::Ask>{{{"node_modules"}, 2000}}));
    }
    {
        Fixture fixture;
        auto index = numbered("node_modules", 2500);
        const auto builds = numbered("Build", 2500);
        index.insert(index.end(), builds.begin(), builds.end());
        fixture.reader->fake.foldersValue = index;
        const auto paths = fixture.source.folders(names({"node_modules", "Build/"}));
        ASSERT_TRUE(paths.has_value());
        auto expected = numbered("node_modules", 2000);
        const auto firstBuilds = numbered("Build", 2000);
        expected.insert(expected.end(), firstBuilds.begin(), firstBuilds.end());
        EXPECT_EQ(*paths, expected);
        EXPECT_EQ(fixture.reader->foldersAsks(),
                  (std::vector<RecordingReader::Ask>{{{"node_modules", "build"}, 4000}}));
    }
    {
        // A path that both names match counts for both: after 2000 shared paths neither takes more.
        Fixture fixture;
        auto index = numbered("Projects/Site", 2000);
        index.emplace_back("More/Projects/Site");
        index.emplace_back("Other/Site");
        fixture.reader->fake.foldersValue = index;
        const auto paths = fixture.source.folders(names({"Site", "Projects/Site"}));
        ASSERT_TRUE(paths.has_value());
        EXPECT_EQ(*paths, numbered("Projects/Site", 2000));
        // The counters belong to one call.
        EXPECT_EQ(fixture.source.folders(names({"Site", "Projects/Site"})), paths);
    }
}

TEST(FolderIndexNameSource, CloseNames) {
    Fixture fixture;
    fixture.reader->fake.folderNamesValue = {"Sites", "Site", "Fotos", "Pictures", "Musik", "Xy"};
    EXPECT_EQ(fixture.source.folderNames(names({"Work/Site", "Photos", "Music"})),
              (Strings{"Sites", "Fotos", "Musik"}));
    EXPECT_EQ(fixture.reader->closeAsks(), (std::vector<RecordingReader::Ask>{{{"site", "photos", "music"}, 2000}}));
}

TEST(FolderIndexNameSource, Facts) {
    Fixture fixture;
    const Date changed = Date::fromTimeIntervalSince1970(1741305600);
    fixture.reader->fake.totalsValue.emplace("Projects/Site", FolderTotals(0, changed));
    fixture.reader->fake.totalsValue.emplace("Downloads", FolderTotals(42, std::nullopt));
    EXPECT_EQ(fixture.source.facts({"Projects/Site", "Downloads", "Elsewhere"}),
              (std::unordered_map<std::string, FolderSourceFacts>{{"Projects/Site", {0, changed}},
                                                                  {"Downloads", {42, std::nullopt}}}));
}

TEST(FolderIndexNameSource, ACancelledCallerStillGetsTheIndexAnswer) {
    Fixture fixture;
    fixture.reader->fake.foldersValue = {"Site"};
    Platform::Concurrency::Task<std::expected<Strings, FolderNameSourceUnavailable>> caller([&] {
        Platform::Concurrency::TaskContext::current().cancel();
        return fixture.source.folders(names({"Site"}));
    });
    const auto result = caller.result();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, Strings{"Site"});
}

} // namespace
