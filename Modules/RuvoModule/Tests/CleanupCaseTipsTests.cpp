#include "Support/ModuleTexts.hpp"

#include <RuvoModule/Tips/CleanupCaseTips.hpp>
#include <RuvoModule/Tips/CleanupCaseTipsViewModel.hpp>
#include <RuvoModule/Tips/PickedCleanupCasesStore.hpp>

#include <Platform/Foundation/JSONValue.hpp>
#include <Platform/Preferences/InMemoryPreferenceStorage.hpp>
#include <Platform/Preferences/JSONFilePreferenceStorage.hpp>
#include <Platform/SQLite/Tests/TemporaryFolder.hpp>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace RuvoModule {
namespace {

using CaseID = CleanupCaseTips::CaseID;
using Tip = CleanupCaseTips::Tip;

std::vector<CaseID> caseIDs(const std::vector<Tip>& tips) {
    std::vector<CaseID> result;
    for (const Tip& tip : tips) {
        result.push_back(tip.id);
    }
    return result;
}

/// The standard order with `moved` taken out and appended in the given order.
std::vector<CaseID> standardWith(std::vector<CaseID> moved) {
    std::vector<CaseID> result;
    for (const CaseID id : CleanupCaseTips::standardOrder()) {
        if (std::find(moved.begin(), moved.end(), id) == moved.end()) {
            result.push_back(id);
        }
    }
    result.insert(result.end(), moved.begin(), moved.end());
    return result;
}

TEST(CleanupCaseTips, EachOfferedCaseHasItsRequestAndTheUninstallerNone) {
    const std::pair<CaseID, const char*> table[] = {
        {CaseID::aiJunk, "home.case.ai-junk.request"},
        {CaseID::systemJunk, "home.case.system-junk.request"},
        {CaseID::mailAttachments, "home.case.mail-attachments.request"},
        {CaseID::trashBins, "home.case.trash-bins.request"},
        {CaseID::appLeftovers, "home.case.app-leftovers.request"},
        {CaseID::apps32Bit, "home.case.apps-32bit.request"},
        {CaseID::installers, "home.case.installers.request"},
        {CaseID::freshDuplicates, "home.case.fresh-duplicates.request"},
        {CaseID::purgeableSpace, "home.case.purgeable-space.request"},
        {CaseID::largeOldFiles, "home.case.large-old-files.request"},
        {CaseID::downloads, "home.case.downloads.request"},
    };
    for (const auto& [id, key] : table) {
        const std::string request = TestSupport::text(key);
        EXPECT_EQ(CleanupCaseTips::tip(id), (Tip{id, request})) << key;
        EXPECT_EQ(CleanupCaseTips::tip(std::string_view(request)), (Tip{id, request})) << key;
    }
    EXPECT_EQ(CleanupCaseTips::tip(CaseID::uninstaller), std::nullopt);
    EXPECT_EQ(CleanupCaseTips::tip(std::string_view("Empty every trash")), std::nullopt);
    EXPECT_EQ(CleanupCaseTips::tip(std::string_view(TestSupport::text("home.case.downloads.request") + " ")),
              std::nullopt);
}

TEST(CleanupCaseTips, NeverPickedCasesComeFirstThenPicksMostRecentFirst) {
    EXPECT_EQ(
        caseIDs(CleanupCaseTips::tips({})),
        (std::vector<CaseID>{CaseID::trashBins, CaseID::aiJunk, CaseID::freshDuplicates, CaseID::systemJunk,
                             CaseID::largeOldFiles, CaseID::downloads, CaseID::mailAttachments, CaseID::appLeftovers,
                             CaseID::apps32Bit, CaseID::installers, CaseID::purgeableSpace}));
    struct Case {
        const char* name;
        std::vector<CaseID> picked;
        std::vector<CaseID> expected;
    };
    const Case cases[] = {
        {"two picks", {CaseID::downloads, CaseID::aiJunk}, standardWith({CaseID::downloads, CaseID::aiJunk})},
        {"the uninstaller gives no tip", {CaseID::uninstaller, CaseID::trashBins}, standardWith({CaseID::trashBins})},
        {"a repeat counts at its last place",
         {CaseID::downloads, CaseID::aiJunk, CaseID::downloads},
         standardWith({CaseID::aiJunk, CaseID::downloads})},
    };
    for (const Case& c : cases) {
        const auto tips = CleanupCaseTips::tips(c.picked);
        EXPECT_EQ(caseIDs(tips), c.expected) << c.name;
    }
}

TEST(PickedCleanupCasesStore, PicksAreKeptMostRecentFirstEachOnce) {
    const Platform::SQLite::Testing::TemporaryFolder folder;
    const auto file = folder.path() / "preferences.json";
    const std::shared_ptr<Platform::Preferences::PreferenceStorageType> storages[] = {
        std::make_shared<Platform::Preferences::InMemoryPreferenceStorage>(),
        std::make_shared<Platform::Preferences::JSONFilePreferenceStorage>(file)};
    for (const auto& storage : storages) {
        UserDefaultsPickedCleanupCasesStore store(storage);
        EXPECT_EQ(store.key(), "RuvoChatPickedCleanupCases");
        EXPECT_TRUE(store.pickedCases().empty());
        store.recordPick(CaseID::downloads);
        store.recordPick(CaseID::aiJunk);
        store.recordPick(CaseID::downloads);
        EXPECT_EQ(store.pickedCases(), (std::vector<CaseID>{CaseID::downloads, CaseID::aiJunk}));
        using Platform::Foundation::JSONValue;
        EXPECT_EQ(storage->storedValue("RuvoChatPickedCleanupCases"),
                  JSONValue(Platform::Foundation::JSONArray{JSONValue("downloads"), JSONValue("ai_junk")}));
    }

    // A new store over the same file reads the list back.
    const UserDefaultsPickedCleanupCasesStore restarted(
        std::make_shared<Platform::Preferences::JSONFilePreferenceStorage>(file));
    EXPECT_EQ(restarted.pickedCases(), (std::vector<CaseID>{CaseID::downloads, CaseID::aiJunk}));
}

TEST(PickedCleanupCasesStore, AStoredValueOfAnotherFormReadsAsNoPicks) {
    using Platform::Foundation::JSONArray;
    using Platform::Foundation::JSONValue;
    struct Case {
        const char* name;
        JSONValue stored;
        std::vector<CaseID> expected;
    };
    const Case cases[] = {
        {"a text", JSONValue("downloads"), {}},
        {"an array with a number", JSONValue(JSONArray{JSONValue("downloads"), JSONValue(std::int64_t{3})}), {}},
        {"unknown names are skipped",
         JSONValue(JSONArray{JSONValue("nonsense"), JSONValue("trash_bins"), JSONValue("Downloads")}),
         {CaseID::trashBins}},
    };
    for (const Case& c : cases) {
        auto storage = std::make_shared<Platform::Preferences::InMemoryPreferenceStorage>();
        storage->setStoredValue("RuvoChatPickedCleanupCases", c.stored);
        UserDefaultsPickedCleanupCasesStore store(storage);
        EXPECT_EQ(store.pickedCases(), c.expected) << c.name;
        store.recordPick(CaseID::installers);
        auto expected = c.expected;
        expected.insert(expected.begin(), CaseID::installers);
        EXPECT_EQ(store.pickedCases(), expected) << c.name;
        // The next write is a proper list of known names only.
        EXPECT_EQ(storage->storedValue("RuvoChatPickedCleanupCases")->arrayValue()->size(), expected.size()) << c.name;
    }
}

class MemoryStore final : public PickedCleanupCasesStore {
public:
    explicit MemoryStore(std::vector<CaseID> picks = {}) : picks(std::move(picks)) {}
    std::vector<CaseID> pickedCases() const override { return picks; }
    void recordPick(CaseID pickedCase) override {
        std::erase(picks, pickedCase);
        picks.insert(picks.begin(), pickedCase);
    }
    std::vector<CaseID> picks;
};

/// Tip widths by case; 100 pt unless listed.
CleanupCaseTipsLine lineOf(std::map<CaseID, double> widths) {
    return CleanupCaseTipsLine{40, 8, [widths = std::move(widths)](const Tip& tip) {
                                   const auto found = widths.find(tip.id);
                                   return found == widths.end() ? 100.0 : found->second;
                               }};
}

struct Row {
    explicit Row(CleanupCaseTipsLine line = lineOf({}), std::vector<CaseID> picks = {})
        : store(std::make_shared<MemoryStore>(std::move(picks))), model(store, std::move(line)) {}

    std::vector<CaseID> page() const { return caseIDs(model.page().get()); }
    std::vector<CaseID> tips() const { return caseIDs(model.tips().get()); }
    std::string request(CaseID id) const { return CleanupCaseTips::tip(id)->request; }

    std::shared_ptr<MemoryStore> store;
    CleanupCaseTipsViewModel model;
};

TEST(CleanupCaseTipsViewModel, TheRowTakesEveryTipThatStillFitsUpToFour) {
    const std::vector<CaseID> standard(CleanupCaseTips::standardOrder().begin(),
                                       CleanupCaseTips::standardOrder().end());
    struct Case {
        const char* name;
        double width;
        std::map<CaseID, double> widths;
        std::vector<CaseID> page;
    };
    const Case cases[] = {
        {"no width", 0, {}, {}},
        {"a negative width", -10, {}, {}},
        {"narrow tips stop at four", 2000, {}, {standard.begin(), standard.begin() + 4}},
        // 40 + 8 + 100 + 8 + 100 = 256, exactly the width.
        {"a tip ending at the edge is taken", 256, {}, {CaseID::trashBins, CaseID::aiJunk}},
        {"one point short", 255.5, {}, {CaseID::trashBins}},
        {"a first tip too wide is passed over",
         360,
         {{CaseID::trashBins, 400}, {CaseID::aiJunk, 200}},
         {CaseID::aiJunk, CaseID::freshDuplicates}},
        {"a later narrower tip still fits",
         260,
         {{CaseID::aiJunk, 150}, {CaseID::freshDuplicates, 60}},
         {CaseID::trashBins, CaseID::freshDuplicates}},
    };
    for (const Case& c : cases) {
        Row row(lineOf(c.widths));
        EXPECT_TRUE(row.page().empty()) << c.name;
        EXPECT_FALSE(row.model.canRefresh().get()) << c.name;
        row.model.setWidth(c.width);
        row.model.updatePage();
        EXPECT_EQ(row.page(), c.page) << c.name;
        EXPECT_TRUE(row.model.canRefresh().get()) << c.name;
    }
}

TEST(CleanupCaseTipsViewModel, PagingMovesTheShownTipsBehindTheOthers) {
    Row row;
    // With nothing shown only the first tip moves.
    row.model.refresh();
    EXPECT_EQ(row.tips(), standardWith({CaseID::trashBins}));
    EXPECT_TRUE(row.page().empty());
    EXPECT_EQ(row.model.refreshedPages().get(), 1);

    row.model.widthMeasured(256);
    EXPECT_EQ(row.page(), (std::vector<CaseID>{CaseID::aiJunk, CaseID::freshDuplicates}));
    row.model.refresh();
    EXPECT_EQ(row.tips(), standardWith({CaseID::trashBins, CaseID::aiJunk, CaseID::freshDuplicates}));
    EXPECT_EQ(row.page(), (std::vector<CaseID>{CaseID::systemJunk, CaseID::largeOldFiles}));
    EXPECT_EQ(row.model.refreshedPages().get(), 2);

    // A width that is not positive, or the same again, leaves the row alone.
    row.model.widthMeasured(0);
    row.model.widthMeasured(256);
    EXPECT_EQ(row.model.width(), 256);
    EXPECT_EQ(row.page(), (std::vector<CaseID>{CaseID::systemJunk, CaseID::largeOldFiles}));
}

TEST(CleanupCaseTipsViewModel, TipsSentBeforeAReplyComeLastInSendingOrder) {
    Row row;
    row.model.widthMeasured(256);
    row.model.submit(row.request(CaseID::downloads));
    row.model.submit(row.request(CaseID::systemJunk));
    row.model.submit(row.request(CaseID::downloads));
    // Picks are stored at once; the order waits for the reply.
    EXPECT_EQ(row.store->picks, (std::vector<CaseID>{CaseID::downloads, CaseID::systemJunk}));
    EXPECT_EQ(row.tips(), standardWith({}));
    EXPECT_EQ(row.model.sentSinceReply(), (std::vector<CaseID>{CaseID::systemJunk, CaseID::downloads}));

    row.model.replyReceived();
    EXPECT_EQ(row.tips(), standardWith({CaseID::trashBins, CaseID::aiJunk, CaseID::systemJunk, CaseID::downloads}));
    EXPECT_EQ(row.page(), (std::vector<CaseID>{CaseID::freshDuplicates, CaseID::largeOldFiles}));
    EXPECT_TRUE(row.model.sentSinceReply().empty());
    EXPECT_FALSE(row.model.replyPending());

    // A text that is no tip's request changes nothing.
    row.model.submit("Find my photos");
    EXPECT_TRUE(row.model.sentSinceReply().empty());
    EXPECT_EQ(row.store->picks.size(), 2U);
}

TEST(CleanupCaseTipsViewModel, AReplyWhileHiddenReordersOnlyOnceTheRowIsShownAgain) {
    Row row;
    row.model.widthMeasured(256);
    row.model.visibilityChanged(false);
    row.model.replyReceived();
    EXPECT_TRUE(row.model.replyPending());
    EXPECT_EQ(row.tips(), standardWith({}));

    row.model.visibilityChanged(true);
    EXPECT_FALSE(row.model.replyPending());
    EXPECT_EQ(row.tips(), standardWith({CaseID::trashBins, CaseID::aiJunk}));
    // Shown again without a pending reply: no further reordering.
    row.model.visibilityChanged(true);
    EXPECT_EQ(row.tips(), standardWith({CaseID::trashBins, CaseID::aiJunk}));
}

TEST(CleanupCaseTipsViewModel, ObservedValuesNotifyOnlyWhenTheyChange) {
    Row row;
    int pageChanges = 0;
    int refreshChanges = 0;
    const auto track = [&](auto& self) -> void {
        Platform::Concurrency::withObservationTracking([&] { (void)row.model.page().get(); },
                                                       [&] {
                                                           ++pageChanges;
                                                           self(self);
                                                       });
    };
    track(track);
    const auto trackRefresh = [&](auto& self) -> void {
        Platform::Concurrency::withObservationTracking([&] { (void)row.model.canRefresh().get(); },
                                                       [&] {
                                                           ++refreshChanges;
                                                           self(self);
                                                       });
    };
    trackRefresh(trackRefresh);

    row.model.setWidth(256);
    row.model.updatePage();
    row.model.updatePage();
    EXPECT_EQ(pageChanges, 1);
    EXPECT_EQ(refreshChanges, 1);
    row.model.setWidth(257);
    row.model.updatePage();
    EXPECT_EQ(pageChanges, 1);
}

} // namespace
} // namespace RuvoModule
