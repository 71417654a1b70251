/*
 * Checks which recorded scans the ledger offers to clean next, in what order, and what it reports
 * about those it leaves out. Each test records scans in a ledger, then hands it the host's stored
 * scans and the current time. A recorded scan that the host still keeps and can clean comes back
 * as "kept" with a size; one that it no longer holds, or whose time ran out, may come back as
 * "again" without one. The table covers the choice and order, and the second test covers the full
 * contents of a candidate.
 */
#include "CleanupTreeAliases.hpp"

#include <CapabilityFront/Cleanup/CleanupScanLedger.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace CapabilityFront;
using namespace AgentAbilitiesCore;

namespace {

using CleanupFixtures::C;
using Kind = CleanupTreeKind;
using Platform::Foundation::Date;

// Base time in seconds. Scans are recorded here unless a row says otherwise, and offers are asked
// for 60 seconds later.
constexpr double t0 = 10'000;
constexpr std::int64_t MB = 1'000'000;

// Puts both totals in a single category node: size is what the scan found and selected is what is
// ready to clean.
CleanupTreeScan scanOf(std::string id, std::vector<C> scanned, std::int64_t size, std::int64_t selected,
                       CleanupTreeFilters filters = {}) {
    CleanupTreeScan scan;
    scan.scanID = std::move(id);
    scan.scanned = std::move(scanned);
    CleanupTreeNode node;
    node.id = "category";
    node.size = size;
    node.selectedSize = selected;
    scan.categories = {node};
    scan.filters = std::move(filters);
    return scan;
}

// The host's side of a scan, matched to a recorded one by ID. By default it stays cleanable for
// ten minutes after the base time, well past the moment offers are asked for. Passing the base
// time itself as the end makes it expired.
CleanupStoredScan stored(std::string id, Kind tree, std::int64_t found, std::int64_t selected,
                         std::optional<std::int64_t> standard = std::nullopt, double until = t0 + 600) {
    CleanupStoredScan scan;
    scan.scanID = std::move(id);
    scan.tree = tree;
    scan.scannedAt = Date(t0);
    scan.cleanableUntil = Date(until);
    scan.found = {found, 1};
    scan.selected = {selected, 1};
    // Left empty when not given, which is what makes the ledger fall back to the found bytes when
    // it orders review offers.
    if (standard) {
        scan.standard = CleanupLeafTotals{*standard, 1};
    }
    scan.scope = CleanupScanScopeValue{};
    return scan;
}

// Turns a candidate into short text such as "kept ab ready", so a failed row prints something
// readable. Scope and totals are left out here and checked in the second test.
std::string describe(const CleanupOfferCandidate& candidate) {
    return std::string(candidate.scan.keptScan() ? "kept " : "again ") + candidate.scan.scanID() + " " +
           std::string(Platform::Foundation::rawValue(candidate.offer));
}

// The default time lets a row list just the scan; rows about age or order add their own time.
struct Recorded {
    CleanupTreeScan scan;
    double at = t0;
};

} // namespace

TEST(CleanupScanLedgerOffers, TheOfferTable) {
    // A seven-day limit that the scope cannot express, so such a scan cannot be run again from its
    // scope alone.
    CleanupTreeFilters recent;
    recent.createdWithinDays = 7;
    // The last three members have defaults, so a row that names neither messages nor a time
    // expects silence and asks at 60 seconds past the base.
    struct Case {
        const char* label;
        std::vector<Recorded> recorded;
        std::vector<CleanupStoredScan> stored;
        std::vector<std::string> excluding;
        std::vector<std::string> offers;
        std::vector<std::string> noSingleTree = {};
        std::vector<std::string> log = {};
        double now = t0 + 60;
    };
    // Two time limits meet their edge here. A scan recorded at t0 - 3540 is exactly 3600 seconds
    // old at t0 + 60 and is already too old, whereas a stored scan cleanable until t0 + 60 still
    // counts at that second. In the review row the sizes compared are 4 MB found for c, 3 MB
    // standard for b and 0 standard for a, hence c, b, a. In the mixed row "gone" comes last
    // despite its 4000 MB, because a scan the host no longer keeps has no size to rank by.
    const std::vector<Case> cases{
        {"an empty ledger", {}, {stored("ab", Kind::junk, 5 * MB, 5 * MB)}, {}, {}},
        {"nothing found or older than an hour",
         {{scanOf("ab", {C::systemJunk}, 0, 0)}, {scanOf("cd", {C::trashBins}, 100, 10), t0 - 3600 + 60}},
         {},
         {},
         {}},
        {"an excluded ID in any case and spacing", {{scanOf("AB12", {C::systemJunk}, 100, 10)}}, {}, {" ab12\n"}, {}},
        {"kept junk is ready, kept downloads need review",
         {{scanOf("junk", {C::systemJunk}, 9 * MB, 5 * MB)}, {scanOf("dl", {C::downloads}, 9 * MB, 5 * MB)}},
         {stored("junk", Kind::junk, 9 * MB, 5 * MB), stored("dl", Kind::heapView, 9 * MB, 5 * MB, 7 * MB)},
         {},
         {"kept junk ready", "kept dl review"}},
        {"review offers are ordered by standard, else found bytes",
         {{scanOf("a", {C::downloads}, 9 * MB, 5 * MB)},
          {scanOf("b", {C::largeOldFiles}, 9 * MB, 5 * MB)},
          {scanOf("c", {C::similarImages}, 9 * MB, 5 * MB)}},
         {stored("a", Kind::heapView, 2 * MB, 1 * MB, 0), stored("b", Kind::heapView, 9 * MB, 1 * MB, 3 * MB),
          stored("c", Kind::heapView, 4 * MB, 1 * MB)},
         {},
         {"kept c review", "kept b review", "kept a review"}},
        {"cleanable until this very second",
         {{scanOf("ab", {C::systemJunk}, 100, 10)}},
         {stored("ab", Kind::junk, 100, 10, std::nullopt, t0 + 60)},
         {},
         {"kept ab ready"}},
        {"the host found nothing",
         {{scanOf("ab", {C::systemJunk}, 100, 10)}},
         {stored("ab", Kind::junk, 0, 0)},
         {},
         {}},
        {"purgeable space no longer cleanable",
         {{scanOf("pp", {C::purgeableSpace}, 100, 10)}},
         {stored("pp", Kind::purgeable, 100, 10, std::nullopt, t0)},
         {},
         {}},
        {"purgeable space still cleanable",
         {{scanOf("pp", {C::purgeableSpace}, 100, 10)}},
         {stored("pp", Kind::purgeable, 100, 10)},
         {},
         {"kept pp ready"}},
        {"no longer kept, run again from the scope",
         {{scanOf("safe", {C::systemJunk}, 100, 10), t0 + 5}, {scanOf("look", {C::downloads}, 100, 10)}},
         {},
         {},
         {"again safe ready", "again look review"}},
        {"no longer cleanable, run again",
         {{scanOf("ab", {C::systemJunk}, 100, 10)}},
         {stored("ab", Kind::junk, 100, 10, std::nullopt, t0)},
         {},
         {"again ab ready"}},
        {"sized before unsized, then ready before review, then larger",
         {{scanOf("gb", {C::systemJunk}, 2000 * MB, 1000 * MB)},
          {scanOf("mb", {C::trashBins}, 900 * MB, 300 * MB)},
          {scanOf("dl", {C::downloads}, 50 * MB, 1 * MB)},
          {scanOf("gone", {C::mailAttachments}, 5000 * MB, 4000 * MB)}},
         {stored("mb", Kind::junk, 900 * MB, 300 * MB), stored("gb", Kind::junk, 2000 * MB, 1000 * MB),
          stored("dl", Kind::heapView, 50 * MB, 1 * MB)},
         {},
         {"kept gb ready", "kept mb ready", "kept dl review", "again gone ready"}},
        {"unsized offers newest first, then by ID",
         {{scanOf("b", {C::systemJunk}, 100, 10), t0 + 1},
          {scanOf("a", {C::trashBins}, 100, 10), t0 + 1},
          {scanOf("c", {C::mailAttachments}, 100, 10), t0 + 2}},
         {},
         {},
         {"again c ready", "again a ready", "again b ready"}},
        {"a scan of no single tree",
         {{scanOf("mix", {C::systemJunk, C::largeOldFiles}, 100, 10)}},
         {},
         {},
         {},
         {"The after-Done offer left out a scan of no single tree: system_junk, large_old_files"}},
        {"narrowed beyond its scope",
         {{scanOf("new", {C::largeOldFiles, C::duplicates}, 100, 10, recent)}},
         {},
         {},
         {},
         {},
         {"The after-Done offer left out a scan clean_up no longer takes, narrowed beyond what its scope says: "
          "large_old_files, duplicates"}},
        {"narrowed beyond its scope, no longer cleanable",
         {{scanOf("new", {C::largeOldFiles}, 100, 10, recent)}},
         {stored("new", Kind::heapView, 100, 10, std::nullopt, t0)},
         {},
         {},
         {},
         {"The after-Done offer left out a scan clean_up no longer takes, narrowed beyond what its scope says: "
          "large_old_files"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> noSingleTree;
        std::vector<std::string> log;
        // The first callback hears about scans of no single tree and the second about scans
        // narrowed beyond their scope, so each kind of message is collected and compared apart.
        CleanupScanLedger ledger([&](std::string text) { noSingleTree.push_back(std::move(text)); },
                                 [&](std::string text) { log.push_back(std::move(text)); });
        for (const auto& [scan, at] : c.recorded) {
            ledger.record(scan, Date(at));
        }
        // Taken before asking so the check at the end can show that making offers changes nothing
        // in the ledger, even when some entries are too old to offer.
        const auto before = ledger.entries();
        std::vector<std::string> offers;
        for (const auto& candidate : ledger.offers(Date(c.now), c.stored, c.excluding)) {
            offers.push_back(describe(candidate));
        }
        EXPECT_EQ(offers, c.offers) << c.label;
        EXPECT_EQ(noSingleTree, c.noSingleTree) << c.label;
        EXPECT_EQ(log, c.log) << c.label;
        EXPECT_EQ(ledger.entries(), before) << c.label;
    }
}

TEST(CleanupScanLedgerOffers, CandidatesCarryTheScanScopeAndStandard) {
    CleanupScanLedger ledger([](std::string) {}, [](std::string) {});
    ledger.record(scanOf("DL", {C::downloads}, 9 * MB, 5 * MB), Date(t0));
    ledger.record(scanOf("junk", {C::systemJunk}, 9 * MB, 5 * MB), Date(t0 + 30));
    // The recorded ID is "DL" and the stored one "dl"; they match because the ledger lower-cases
    // IDs when it records them.
    auto kept = stored("dl", Kind::heapView, 9 * MB, 5 * MB, 7 * MB);
    // With no scope in the stored scan, the scope in the candidate has to come from the ledger's
    // own entry.
    kept.scope = std::nullopt;
    const auto offers = ledger.offers(Date(t0 + 60), {kept}, {});
    ASSERT_EQ(offers.size(), 2U);
    const auto entries = ledger.entries();
    const auto& dl = entries.at("downloads|downloads");
    // The candidate carries the standard total of 7 MB, not the 9 MB found or the 5 MB selected.
    EXPECT_EQ(offers[0],
              (CleanupOfferCandidate{CleanupOfferCandidate::Scan::kept(kept), CleanupOfferCandidate::Offer::review,
                                     *dl.scope, CleanupLeafTotals{7 * MB, 1}}));
    const auto& junk = entries.at("system_junk|system junk");
    // The host has no scan "junk", so the candidate carries its ID, tree and scan time for a new
    // run, and no total. It follows the review offer because sized offers go first.
    EXPECT_EQ(offers[1], (CleanupOfferCandidate{CleanupOfferCandidate::Scan::notKept("junk", Kind::junk, Date(t0 + 30)),
                                                CleanupOfferCandidate::Offer::ready, *junk.scope, std::nullopt}));

    // Fresh entries: the safe ones by bytes selected, then the others by bytes found.
    ledger.record(scanOf("trash", {C::trashBins}, 1 * MB, 1 * MB), Date(t0));
    std::vector<std::string> fresh;
    for (const auto& entry : ledger.freshEntries(Date(t0 + 60))) {
        fresh.push_back(entry.scanID);
    }
    // Junk has 5 MB selected and trash 1 MB, so they lead in that order. Downloads are not safe
    // and come last even with 9 MB found.
    EXPECT_EQ(fresh, (std::vector<std::string>{"junk", "trash", "dl"}));
}
