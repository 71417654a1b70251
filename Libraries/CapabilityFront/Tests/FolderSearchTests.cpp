/*
 * Checks how requested folder names are matched against ordered sources, the home listing and
 * probes of the disk, and what each of them is asked along the way. The search tests script fake
 * sources and a Disk, build a search from them, then compare both the answer and the recorded
 * calls. The order of those calls is part of what is checked. Disk hands out callbacks that point
 * back to it, so it has to outlive the search.
 */
#include <CapabilityFront/Folders/FolderSearch.hpp>
#include <CapabilityFront/Testing/FakeFolderNameSource.hpp>

#include <Platform/Foundation/JSONWriter.hpp>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace CapabilityFront;
using Platform::Foundation::Date;
using Texts = std::vector<std::string>;
using Found = FolderSearch::Found;
using SearchFolder = FolderSearch::Folder;
using SourceFacts = std::unordered_map<std::string, FolderSourceFacts>;

// With this home, "~/Projects/Site" and "/Users/someone/Projects/Site" both come down to the path
// Projects/Site, which is how the sources write theirs.
const Texts homes{"/Users/someone"};
const Date march7 = Date::fromTimeIntervalSince1970(1741305600); // 2025-03-07T00:00:00Z

/// The home listing and the probe, with what they were asked. Paths not scripted are readable.
struct Disk {
    // Keyed by the path exactly as a source gives it, relative to the home and case-sensitive:
    // "site" and "Site" are two entries.
    std::map<std::string, FolderOnDisk> states;
    SourceFacts listing;
    // Guards the two records and the scripted state inside the callbacks, which SearchesRunAtOnce
    // calls from several threads. Tests read the fields without it once the searches are over.
    std::mutex mutex;
    Texts probes;
    int listingReads = 0;

    // The count goes up when the search calls the returned function, not when the search is built,
    // so zero proves the listing was never needed.
    FolderSearch::FoldersInHome foldersInHome() {
        return [this] {
            const std::lock_guard lock(mutex);
            ++listingReads;
            return listing;
        };
    }
    FolderSearch::OnDisk onDisk() {
        return [this](const std::string& path) {
            const std::lock_guard lock(mutex);
            // Recorded before the lookup, so probes of unscripted and missing paths are counted as
            // well, in the order they were made.
            probes.push_back(path);
            const auto state = states.find(path);
            return state == states.end() ? FolderOnDisk::scannable() : state->second;
        };
    }
};

using Source = std::shared_ptr<FakeFolderNameSource>;

// The second argument is either a list of paths or the result of failing(), which makes the source
// refuse the folder lookup. The facts are keyed by path.
Source source(std::string key, FakeFolderNameSource::Paths paths, Texts close = {}, SourceFacts facts = {}) {
    return std::make_shared<FakeFolderNameSource>(std::move(key), std::move(paths), std::move(close), std::move(facts));
}

std::unexpected<FolderNameSourceUnavailable> failing(std::string reason) {
    return std::unexpected(FolderNameSourceUnavailable(std::move(reason)));
}

std::shared_ptr<FolderSearch> search(const std::vector<Source>& sources, Disk& disk) {
    return FolderSearch::make({sources.begin(), sources.end()}, homes, disk.foldersInHome(), disk.onDisk());
}

// value() throws when a text is no valid name, so a mistyped request stops the test instead of
// quietly shortening the list.
std::vector<FolderName> folderNames(const Texts& texts) {
    std::vector<FolderName> out;
    for (const auto& text : texts) {
        out.push_back(FolderName::make(text, homes).value());
    }
    return out;
}

std::shared_ptr<const SearchFolder> folder(std::string path, std::optional<std::int64_t> size = std::nullopt,
                                           std::optional<Date> changed = std::nullopt,
                                           std::optional<std::string> notScanned = std::nullopt, bool exact = false) {
    return std::make_shared<const SearchFolder>(std::move(path), size, changed, std::move(notScanned), exact);
}

// An unavailable search fails the test here but still returns an empty list, so nothing
// dereferences null. Callers that index the result assert its size first or use at().
std::vector<Found> found(const FolderSearch::Answer& answer) {
    const auto* entries = std::get_if<std::vector<Found>>(&answer);
    EXPECT_NE(entries, nullptr) << "the search is unavailable";
    return entries ? *entries : std::vector<Found>{};
}

// Reduces an entry to its paths, with the exact mark as a suffix, so that order and exactness are
// compared in one list.
Texts paths(const Found& entry) {
    Texts out;
    for (const auto& listed : entry.folders) {
        out.push_back(listed->path + (listed->isExact ? " (exact)" : ""));
    }
    return out;
}

// Of seven paths four count: the second Projects/Site is a repeat, Projects/Sites is another name
// and D/Site is missing from the disk. Readable folders come first, shallower before deeper and
// then by path, so A/Site goes last although it is shallower than Work/Projects/Site. "Old/site"
// shows that case does not matter for a match.
TEST(FolderSearch, ListsReadableShallowFoldersFirst) {
    Disk disk;
    disk.states.emplace("A/Site", FolderOnDisk::notScanned("protected"));
    disk.states.emplace("D/Site", FolderOnDisk::missing());
    const auto index = source(
        "folder_index",
        Texts{"Work/Projects/Site", "Projects/Site", "Old/site", "A/Site", "D/Site", "Projects/Site", "Projects/Sites"},
        {}, {{"Old/site", {12, march7}}, {"A/Site", {0, std::nullopt}}});
    const auto answer = found(search({index}, disk)->find(folderNames({"Site"})));
    ASSERT_EQ(answer.size(), 1U);
    EXPECT_EQ(answer[0], (Found{"Site",
                                4,
                                {folder("Old/site", 12, march7), folder("Projects/Site"), folder("Work/Projects/Site"),
                                 folder("A/Site", 0, std::nullopt, "protected")},
                                {}}));
    // Facts are requested after the sorting, for the folders in the answer and in their final
    // order.
    EXPECT_EQ(index->calls(), (Texts{"folders Site", "facts Old/site|Projects/Site|Work/Projects/Site|A/Site"}));
    // Probes follow the source's order, one for each distinct match. Projects/Sites is absent
    // because names are compared before the disk is touched.
    EXPECT_EQ(disk.probes, (Texts{"Work/Projects/Site", "Projects/Site", "Old/site", "A/Site", "D/Site"}));
    // The source already matched the name, so the home listing has nothing to add.
    EXPECT_EQ(disk.listingReads, 0);
}

TEST(FolderSearch, TwentyFiveMatchesListTenWithFactsForThoseOnly) {
    Disk disk;
    Texts many;
    SourceFacts facts;
    // Added from 24 down to 0, so the source's order is the reverse of the expected one. The
    // leading zero makes order by text equal order by number, and each folder's size is its
    // number: the tenth listed is Dir09 with size 9.
    for (int i = 24; i >= 0; --i) {
        many.push_back("Dir" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "/Site");
        facts.emplace(many.back(), FolderSourceFacts{i, std::nullopt});
    }
    const auto index = source("folder_index", many, {}, facts);
    const auto answer = found(search({index}, disk)->find(folderNames({"Site"})));
    ASSERT_EQ(answer.size(), 1U);
    EXPECT_EQ(answer[0].total, 25);
    ASSERT_EQ(answer[0].folders.size(), 10U);
    EXPECT_EQ(*answer[0].folders[9], *folder("Dir09/Site", 9));
    EXPECT_EQ(index->calls(), (Texts{"folders Site", "facts Dir00/Site|Dir01/Site|Dir02/Site|Dir03/Site|Dir04/Site|"
                                                     "Dir05/Site|Dir06/Site|Dir07/Site|Dir08/Site|Dir09/Site"}));
    // Every match is probed although ten are listed, since the total must leave out missing
    // folders and the readable ones have to be known before the list is cut.
    EXPECT_EQ(disk.probes.size(), 25U);
}

TEST(FolderSearch, MarksTheOneExactMatch) {
    struct Case {
        std::string request;
        Texts paths;
        Texts listed;
    };
    // In the second case Projects/Site and projects/site both equal the request when case is
    // ignored, so neither is marked. The last two requests do not start from the home: their
    // pieces match a path below it, but that is not the folder asked for, so the match is listed
    // without the mark.
    const std::vector<Case> cases{
        {"~/Projects/Site",
         {"Archive/Projects/Site", "Projects/Site"},
         {"Projects/Site (exact)", "Archive/Projects/Site"}},
        {"~/Projects/Site",
         {"Archive/Projects/Site", "Projects/Site", "projects/site"},
         {"Projects/Site", "projects/site", "Archive/Projects/Site"}},
        {"/Users/someone/Projects/Site", {"Projects/Site"}, {"Projects/Site (exact)"}},
        {"Site", {"Work/Site", "Site"}, {"Site (exact)", "Work/Site"}},
        {"/Volumes/Backup/Site", {"Volumes/Backup/Site"}, {"Volumes/Backup/Site"}},
        {"~someone/Site", {"~someone/Site"}, {"~someone/Site"}},
    };
    for (const auto& testCase : cases) {
        Disk disk;
        const auto answer =
            found(search({source("index", testCase.paths)}, disk)->find(folderNames({testCase.request})));
        ASSERT_EQ(answer.size(), 1U);
        EXPECT_EQ(paths(answer[0]), testCase.listed) << testCase.request;
    }
    // Exactness counts every probed match, not only the listed ones.
    Texts deep{"site"};
    // Twelve matches in all: site, ten in D0 to D9, and Site. The locked site sorts behind the
    // eleven readable ones and falls off the list of ten, yet it still keeps Site from being the
    // one exact match.
    for (int i = 0; i < 10; ++i) {
        deep.push_back("D" + std::to_string(i) + "/Site");
    }
    deep.push_back("Site");
    Disk disk;
    disk.states.emplace("site", FolderOnDisk::notScanned("locked"));
    const auto answer = found(search({source("index", deep)}, disk)->find(folderNames({"Site"})));
    ASSERT_EQ(answer.size(), 1U);
    EXPECT_EQ(answer[0].total, 12);
    EXPECT_EQ(paths(answer[0]).front(), "Site") << "site is exact too, though not listed";
}

TEST(FolderSearch, ProbesEachPathOncePerSearch) {
    Disk disk;
    const auto index = source("index", Texts{"X/Site", "X/Site", "Projects/Site"});
    // The leading :: is needed because the new variable already hides the helper of the same name
    // inside its own initializer.
    const auto search = ::search({index}, disk);
    const auto answer = found(search->find(folderNames({"Site", "Projects/Site", "Site"})));
    ASSERT_EQ(answer.size(), 3U);
    EXPECT_EQ(paths(answer[0]), (Texts{"Projects/Site", "X/Site"}));
    EXPECT_EQ(paths(answer[1]), (Texts{"Projects/Site (exact)"}));
    EXPECT_EQ(answer[2], answer[0]) << "a name given twice is answered twice";
    // Three names lead to four uses of these two paths besides Projects/Site's own request, yet
    // the disk is asked once for each path.
    EXPECT_EQ(disk.probes, (Texts{"X/Site", "Projects/Site"}));
    // Facts, unlike probes, are requested again for every name, even for the repeated one.
    EXPECT_EQ(index->calls(), (Texts{"folders Site|Projects/Site|Site", "facts Projects/Site|X/Site",
                                     "facts Projects/Site", "facts Projects/Site|X/Site"}));
    // Nothing is kept from one search to the next.
    (void)search->find(folderNames({"Site"}));
    // Two probes from the first search and two more from the second, because the state on disk may
    // have changed in between.
    EXPECT_EQ(disk.probes.size(), 4U);
}

TEST(FolderSearch, SourcesInOrder) {
    Disk disk;
    // A match that is gone from the disk does not settle a name, so Docs stays open after the
    // second source and goes on to the third.
    disk.states.emplace("Work/Docs", FolderOnDisk::missing());
    const auto first = source("first", failing("no_index"), {"Fotoz"});
    const auto second = source("second", Texts{"Site", "Work/Docs"}, {"Photos", "Pictures"});
    const auto third = source("third", Texts{"Other/Docs", "Site"}, {"Fotos old"});
    const auto fourth = source("fourth", Texts{"Unused"});
    const auto answer =
        found(search({first, second, third, fourth}, disk)->find(folderNames({"Site", "Docs", "Fotos"})));
    ASSERT_EQ(answer.size(), 3U);
    // Site was settled by the second source, so the third source's Site is neither asked for nor
    // counted twice. It is exact because a bare name reads from the home.
    EXPECT_EQ(answer[0], (Found{"Site", 1, {folder("Site", std::nullopt, std::nullopt, std::nullopt, true)}, {}}));
    EXPECT_EQ(answer[1], (Found{"Docs", 1, {folder("Other/Docs")}, {}}));
    EXPECT_EQ(answer[2], (Found{"Fotos", 0, {}, {"Photos"}}));
    // The failed source is never asked for close names; the suggestions stop once every name has some.
    EXPECT_EQ(first->calls(), (Texts{"folders Site|Docs|Fotos"}));
    // Each source gets the names still open when its turn comes, and facts are requested from the
    // source that supplied the match.
    EXPECT_EQ(second->calls(), (Texts{"folders Site|Docs|Fotos", "close Fotos", "facts Site"}));
    EXPECT_EQ(third->calls(), (Texts{"folders Docs|Fotos", "facts Other/Docs"}));
    EXPECT_EQ(fourth->calls(), (Texts{"folders Fotos"}));
    EXPECT_EQ(disk.listingReads, 1) << "Fotos is a one-piece home name still unmatched";
}

TEST(FolderSearch, SuggestionsOnlyForUnmatchedNames) {
    Disk disk;
    const auto first = source("first", Texts{"Site"}, {"Sites", "Music"});
    const auto second = source("second", Texts{}, {"Musik", "Fotoz"});
    // Site has a match, so the close name "Sites" is not offered for it. The first source has
    // nothing usable for the other three, so the second is asked about all of them again.
    const auto answer = found(search({first, second}, disk)->find(folderNames({"Site", "Music", "Fotos", "Pictures"})));
    ASSERT_EQ(answer.size(), 4U);
    EXPECT_TRUE(answer[0].similar.empty());
    EXPECT_EQ(answer[1].similar, (Texts{"Musik"})) << "the equal name is a match, not a suggestion";
    EXPECT_EQ(answer[2].similar, (Texts{"Fotoz"}));
    EXPECT_EQ(answer[3], (Found{"Pictures", 0, {}, {}}));
    EXPECT_EQ(first->calls(), (Texts{"folders Site|Music|Fotos|Pictures", "close Music|Fotos|Pictures", "facts Site"}));
    EXPECT_EQ(second->calls(), (Texts{"folders Music|Fotos|Pictures", "close Music|Fotos|Pictures"}));
}

TEST(FolderSearch, HomeListing) {
    Disk disk;
    // The two-piece key Documents/Downloads must not match a request for Downloads, which is why
    // the totals below are 1 and not 2.
    disk.listing = {{"Downloads", {5, march7}}, {"Documents/Downloads", {6, std::nullopt}}, {"Music", {7, march7}}};
    disk.states.emplace("Music", FolderOnDisk::missing());
    const auto broken = source("index", failing("no_index"));
    auto answer = found(search({broken}, disk)->find(folderNames({"~/downloads"})));
    ASSERT_EQ(answer.size(), 1U);
    // The answer comes from the listing alone, even though the source failed. Size and date are
    // the listing's own, so no facts call follows.
    EXPECT_EQ(answer[0], (Found{"~/downloads", 1, {folder("Downloads", 5, march7, std::nullopt, true)}, {}}));
    EXPECT_EQ(broken->calls(), (Texts{"folders ~/downloads"}));
    EXPECT_EQ(disk.listingReads, 1);

    // Only one-piece names that read from home look there, and the listing is read once for all of them.
    disk.listingReads = 0;
    // This source answers with no paths, unlike the failing one above, so names nobody matches
    // give empty entries and not an unavailable search.
    const auto answering = source("index", Texts{});
    answer = found(search({answering}, disk)->find(folderNames({"Projects/Downloads", "/Volumes/Downloads", "~bob"})));
    EXPECT_EQ(disk.listingReads, 0);
    answer =
        found(search({answering}, disk)->find(folderNames({"Downloads", "Music", "Documents/Downloads", "Downloads"})));
    EXPECT_EQ(disk.listingReads, 1);
    ASSERT_EQ(answer.size(), 4U);
    EXPECT_EQ(answer[0].total, 1);
    EXPECT_EQ(answer[1].total, 0) << "a missing folder of the listing is no match";
    EXPECT_EQ(answer[2].total, 0) << "keys of more pieces never match";
    EXPECT_EQ(answer[3], answer[0]);
}

TEST(FolderSearch, UnavailableOnlyWhenNoSourceAnswered) {
    Disk disk;
    disk.listing = {{"Downloads", {5, march7}}};
    const auto a = source("a", failing("first"));
    const auto b = source("b", failing("unreadable"));
    const auto a2 = source("a", failing("second"));
    // Downloads is in the home listing, but Fotos stays open and no source could say whether it
    // exists, so the whole search is unavailable. Two sources share the key "a", and the later
    // reason replaces the earlier one.
    EXPECT_EQ(search({a, b, a2}, disk)->find(folderNames({"Downloads", "Fotos"})),
              FolderSearch::Answer(FolderSearch::Unavailable{{{"a", "second"}, {"b", "unreadable"}}}));
    EXPECT_EQ(search({}, disk)->find(folderNames({"Fotos"})), FolderSearch::Answer(FolderSearch::Unavailable{}));
    // With every name found in the home listing no source is needed, so the search is available
    // even without any.
    EXPECT_EQ(found(search({}, disk)->find(folderNames({"Downloads"}))).at(0).total, 1);
    // An empty request is answered by nobody.
    EXPECT_EQ(found(search({a}, disk)->find({})), std::vector<Found>{});
    // One call: the empty request reached no source, which is also why it is no failure although
    // this source would have failed.
    EXPECT_EQ(a->calls(), (Texts{"folders Downloads|Fotos"}));
}

TEST(FolderSearch, NameUsesTheHomes) {
    Disk disk;
    const auto made = search({}, disk)->name(" /Users/someone/Projects ");
    ASSERT_TRUE(made.has_value());
    // The spaces around the text go, the home in front is taken off the pieces and the remaining
    // piece is lower-cased, while the text keeps its spelling.
    EXPECT_EQ(*made, (FolderName{"/Users/someone/Projects", {"projects"}, true}));
    // The home itself leaves no piece to look for, so it is not a name.
    EXPECT_FALSE(search({}, disk)->name("~/").has_value());
}

TEST(FolderSearch, SearchesRunAtOnce) {
    Disk disk;
    Texts many;
    for (int i = 0; i < 50; ++i) {
        many.push_back("D" + std::to_string(i) + "/Site");
    }
    const auto search = ::search({source("index", many, {"Sites"})}, disk);
    // Made before the threads start, so it is the reference a search gives when nothing runs
    // beside it.
    const auto expected = search->find(folderNames({"Site", "Fotos"}));
    std::vector<std::thread> threads;
    // Sized up front and never grown, so each thread writes a slot of its own without a lock. The
    // slots are read after the joins.
    std::vector<FolderSearch::Answer> answers(4);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        // The index is captured by value because the loop changes it while the thread may not have
        // started yet.
        threads.emplace_back([&, i] { answers[i] = search->find(folderNames({"Site", "Fotos"})); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (const auto& answer : answers) {
        EXPECT_EQ(answer, expected);
    }
}

TEST(FolderSearch, FolderJSON) {
    const AgentAbilitiesCore::SizeFormat sizes([](std::int64_t bytes) { return std::to_string(bytes) + " B"; });
    // 00:30 on 7 March at UTC+2 is still 6 March in UTC.
    const Date lateMarch6 = Date::fromTimeIntervalSince1970(1741305600 - 90 * 60);
    struct Case {
        SearchFolder folder;
        bool marksExact;
        std::string json;
    };
    // A size of 0 is written while an absent size drops the key, so an empty folder can be told
    // from an unmeasured one. The third case turns the exact mark off for a folder that is exact,
    // and the last one writes its date in UTC.
    const std::vector<Case> cases{
        {SearchFolder("Work/Projects/Site", std::nullopt, std::nullopt, std::nullopt, false), true,
         R"({"path":"Work/Projects/Site"})"},
        {SearchFolder("Site", 0, std::nullopt, std::nullopt, true), true,
         R"({"exact":true,"path":"Site","size":{"bytes":0,"text":"0 B"}})"},
        {SearchFolder("Site", 0, std::nullopt, std::nullopt, true), false,
         R"({"path":"Site","size":{"bytes":0,"text":"0 B"}})"},
        {SearchFolder("A/Site", 2048, lateMarch6, "protected", false), true,
         R"({"last_changed":"2025-03-06","not_scanned":"protected","path":"A/Site","size":{"bytes":2048,"text":"2048 B"}})"},
    };
    for (const auto& testCase : cases) {
        // Sorted keys give the text one fixed form, and unescaped slashes keep the paths as they
        // are written in the cases.
        EXPECT_EQ(Platform::Foundation::JSONWriter::write(testCase.folder.json(sizes, testCase.marksExact),
                                                          {.sortedKeys = true, .escapesSlashes = false}),
                  testCase.json);
    }
}

} // namespace
