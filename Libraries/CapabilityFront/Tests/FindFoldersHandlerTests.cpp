/*
 * Tests the handler that finds folders by name, from the raw call arguments to the JSON or failure
 * text that comes back. A FinderFixture joins a fake name index, a listing held in memory and a
 * rule for protected paths into one search, and puts the handler on top. callFindFolders runs a
 * call, and small helpers turn its result into text to compare with golden files. The call log of
 * the fake index shows which lookups were made and in which order. A last test covers the JSON
 * encoder by itself.
 */
#include "CleanupFixtures.hpp"

#include <AgentAbilitiesCore/Testing/CapabilityArgumentsAccess.hpp>

#include <CapabilityFront/Cleanup/ChatFailure.hpp>
#include <CapabilityFront/Folders/FindFoldersHandler.hpp>
#include <CapabilityFront/System/EncodedJSONText.hpp>
#include <CapabilityFront/Testing/FakeFolderNameSource.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityResponse.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>

#include <Platform/Concurrency/Task.hpp>
#include <Platform/Concurrency/TaskContext.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;
using namespace AgentAbilitiesCore;
using Platform::Foundation::Date;
using Platform::Foundation::JSONArray;
using Platform::Foundation::JSONObject;
using Strings = std::vector<std::string>;

// A fixed answer time keeps the golden failure texts the same on every run.
const Date answeredAt = Date::fromTimeIntervalSince1970(1741083300);

// The invocation is built before the arguments are moved into the access object; the other way
// round it would see a moved-from map.
CapabilityResult callFindFolders(const CapabilityHandling& handler, CapabilityArgumentMap arguments) {
    const CapabilityInvocation invocation{Platform::Foundation::UUID(), handler.id(), arguments,
                                          CapabilityCaller::inAppAssistant};
    return handler.handle(invocation, CapabilityArgumentsAccess::make(std::move(arguments)), nullptr);
}

CapabilityArgumentMap names(const Strings& texts) {
    return {{"names", CapabilityJSON(JSONArray(texts.begin(), texts.end()))}};
}

// Gives an empty string for a failure and for a payload that is not text, so a comparison with
// expected text fails instead of crashing.
std::string findFoldersMessage(const CapabilityResult& result) {
    if (result.payload() == nullptr) {
        return {};
    }
    const auto* text = std::get_if<std::string>(&result.payload()->value());
    return text ? *text : std::string();
}

/// What the skill host's agent receives of a failure.
std::string failureResponse(const CapabilityResult& result) {
    const CapabilityResponse response(result, CapabilityHost::rSkill, answeredAt);
    // Joins an error line, if the response is one, the text and the encoded structured part, so
    // that one golden file pins all three.
    return std::string(response.isError() ? "error\n" : "") + response.text() + "\n" +
           CleanupFixtures::handlerEncoder().encode(response.structured()) + "\n";
}

void expectFindGolden(const std::string& name, const std::string& actual) {
    EXPECT_EQ(actual, CleanupFixtures::golden(name, actual)) << name;
}

// The handler's search holds a callback that captures this fixture, so a fixture must stay where
// it was built: a copy or a moved one would still read the first one's listing. index is declared
// before handler because the handler's initializer uses it after source has been moved from.
struct FinderFixture {
    std::shared_ptr<FakeFolderNameSource> index;
    // Read anew through the callback, so a test can fill it after construction. It starts empty.
    std::unordered_map<std::string, FolderSourceFacts> listing;
    FindFoldersHandler handler;

    explicit FinderFixture(std::shared_ptr<FakeFolderNameSource> source)
        : index(std::move(source)),
          handler(FolderSearch::make(
                      {index}, {"/Users/someone"}, [this] { return listing; },
                      [](const std::string& path) {
                          // Paths under Library/ count as protected, which lets a test include a
                          // match that cannot be scanned.
                          return path.starts_with("Library/") ? FolderOnDisk::notScanned("protected")
                                                              : FolderOnDisk::scannable();
                      }),
                  SizeFormat::sizeText) {}
};

// Each case gives what the index knows and expects both a golden answer and the exact list of
// index calls, so extra or repeated lookups show up too.
TEST(FindFoldersHandler, Answers) {
    struct Case {
        const char* golden;
        Strings names;
        FakeFolderNameSource::Paths paths;
        Strings close;
        std::unordered_map<std::string, FolderSourceFacts> facts;
        Strings calls;
    };
    Strings many;
    std::unordered_map<std::string, FolderSourceFacts> facts;
    // Sizes and dates grow with the number: each folder is 1.5 MB larger and one hour newer than
    // the one before, so Client 24 has 34.5 MB.
    for (int i = 0; i < 24; ++i) {
        many.push_back("Work/Client " + std::to_string(i + 1) + "/Site");
        facts.emplace(many.back(),
                      FolderSourceFacts{1'500'000LL * i, Date::fromTimeIntervalSince1970(1741305600 + 3600.0 * i)});
    }
    many.emplace_back("Library/Site");
    facts.emplace("Work/Client 1/Site", FolderSourceFacts{0, std::nullopt});
    // The first case shows trimming, and that close names are asked for just the name without a
    // match. In the second, 25 folders match but facts are fetched for the first ten. In the
    // third, a repeated name is looked up twice, and Work/Projects/Old does not match Projects
    // because its last part differs.
    const std::vector<Case> cases{
        {"find_folders_example.json",
         {"Site", " Fotos "},
         Strings{"Site"},
         {"Photos"},
         {},
         {"folders Site|Fotos", "close Fotos", "facts Site"}},
        {"find_folders_many.json",
         {"~/Site"},
         many,
         {},
         facts,
         {"folders ~/Site",
          "facts Work/Client 1/Site|Work/Client 2/Site|Work/Client 3/Site|Work/Client 4/Site|Work/Client 5/Site|"
          "Work/Client 6/Site|Work/Client 7/Site|Work/Client 8/Site|Work/Client 9/Site|Work/Client 10/Site"}},
        {"find_folders_no_match.json",
         {"Projects", "Zzz/Nothing", "Projects"},
         Strings{"Projects", "Work/Projects/Old"},
         {},
         {{"Projects", {4096, std::nullopt}}},
         {"folders Projects|Zzz/Nothing|Projects", "close Zzz/Nothing", "facts Projects", "facts Projects"}},
    };
    for (const auto& testCase : cases) {
        // A new fixture per case starts with an empty call log.
        FinderFixture fixture(
            std::make_shared<FakeFolderNameSource>("folder_index", testCase.paths, testCase.close, testCase.facts));
        const auto result = callFindFolders(fixture.handler, names(testCase.names));
        ASSERT_NE(result.payload(), nullptr) << testCase.golden;
        const auto text = findFoldersMessage(result);
        expectFindGolden(testCase.golden, text + "\n");
        EXPECT_EQ(fixture.index->calls(), testCase.calls) << testCase.golden;
    }
}

TEST(FindFoldersHandler, FailedSourcesLeaveNoTraceWhenTheListingAnswers) {
    // The index fails on each lookup, so whatever is found here must come from the listing.
    FinderFixture fixture(std::make_shared<FakeFolderNameSource>(
        "folder_index", std::unexpected(FolderNameSourceUnavailable("no_index"))));
    fixture.listing = {{"Downloads", {1000, std::nullopt}}};
    // The whole JSON is compared, so any hint of the failed index would break the match. A size of
    // 1000 bytes reads as 1 KB.
    EXPECT_EQ(
        findFoldersMessage(callFindFolders(fixture.handler, names({"Downloads"}))),
        R"({"folders":[{"matches":[{"exact":true,"path":"Downloads","size":{"bytes":1000,"text":"1 KB"}}],"name":"Downloads","total":1}],"kind":"found_folders"})");
    // A name the listing cannot hold leaves the search unavailable, also for the names it found.
    const auto result = callFindFolders(fixture.handler, names({"Downloads", "Projects/Site"}));
    ASSERT_NE(result.failure(), nullptr);
    EXPECT_EQ(*result.failure(), ChatFailure::nameSearchUnavailable());
    expectFindGolden("find_folders_unavailable.txt", failureResponse(result));
}

TEST(FindFoldersHandler, BlankNamesFailBeforeAnySearch) {
    // A name counts as blank if nothing is left once spaces, the home sign, slashes and a leading
    // dot are taken off. One such name spoils the whole call, and a missing, empty or wrongly
    // typed list gives the same failure.
    const std::vector<CapabilityArgumentMap> arguments{
        names({"Site", "  "}),
        names({"~"}),
        names({"/", "Site"}),
        names({"./"}),
        names({}),
        {},
        {{"names", CapabilityJSON("Site")}},
        {{"names", CapabilityJSON(JSONArray{CapabilityJSON("Site"), CapabilityJSON(3)})}},
    };
    FinderFixture fixture(std::make_shared<FakeFolderNameSource>("folder_index", Strings{"Site"}));
    for (const auto& argument : arguments) {
        const auto result = callFindFolders(fixture.handler, argument);
        ASSERT_NE(result.failure(), nullptr);
        EXPECT_EQ(*result.failure(), ChatFailure::badArgument("names", std::nullopt, "a name is not blank"));
    }
    // The arguments are checked before the search, so none of these calls reached the index.
    EXPECT_TRUE(fixture.index->calls().empty());
    expectFindGolden("find_folders_blank_name.txt",
                     failureResponse(callFindFolders(fixture.handler, names({"Site", "  "}))));
}

TEST(FindFoldersHandler, CancellationIsLookedAtAfterTheSearch) {
    const auto index = std::make_shared<FakeFolderNameSource>("folder_index", Strings{"Site"});
    // Cancels the running task from inside the first index lookup, so the cancellation arrives in
    // the middle of the search.
    index->onFolders = [] { Platform::Concurrency::TaskContext::current().cancel(); };
    FinderFixture fixture(index);
    // The call needs a task of its own, as the hook cancels whichever task is current.
    Platform::Concurrency::Task<CapabilityResult> caller(
        [&] { return callFindFolders(fixture.handler, names({"Site"})); });
    const auto result = caller.result();
    // The task itself still yields a value; the cancellation is told by the failure inside the
    // CapabilityResult.
    ASSERT_TRUE(result.has_value());
    ASSERT_NE(result->failure(), nullptr);
    EXPECT_EQ(*result->failure(), CapabilityFailure::cancelled());
    // The facts lookup comes after the cancellation, which shows that the handler does not check
    // between steps.
    EXPECT_EQ(index->calls(), (Strings{"folders Site", "facts Site"})) << "the search ran to its end";
    expectFindGolden("find_folders_cancelled.txt", failureResponse(*result));
}

TEST(FindFoldersHandler, Identity) {
    FinderFixture fixture(std::make_shared<FakeFolderNameSource>("folder_index"));
    EXPECT_EQ(fixture.handler.id(), CapabilityID::findFolders);
    // The raw value is pinned as text, so renaming the constant cannot silently change the id.
    EXPECT_EQ(fixture.handler.id().rawValue(), "find_folders");
}

TEST(EncodedJSONText, SortedCompactSlashesBare) {
    // Keys are given out of order on both levels, so the output proves that nested objects are
    // sorted too.
    const CapabilityJSON value(
        JSONObject{{"z", CapabilityJSON(JSONObject{{"b", 1}, {"a", "Work/Site"}})},
                   {"a", CapabilityJSON(JSONArray{CapabilityJSON(true), CapabilityJSON(nullptr)})}});
    EXPECT_EQ(encodedJSONText(value), R"({"a":[true,null],"z":{"a":"Work/Site","b":1}})");
    // JSON has no form for NaN, and the byte 0xff is never valid UTF-8. In both cases the whole
    // value becomes an empty object, not just the bad member.
    EXPECT_EQ(encodedJSONText(CapabilityJSON(JSONObject{{"n", std::nan("")}})), "{}");
    EXPECT_EQ(encodedJSONText(CapabilityJSON(JSONObject{{"s", std::string("\xff")}})), "{}");
}

} // namespace
