/*
 * Supplies the engine tests with ready inputs and one fixed point in time. Folder, Parent and
 * Facts are open structs whose build() passes their fields to the constructors of the API types,
 * and overview() gathers built folders and parents into an IndexOverview. Set the fields before
 * calling build(), which reads them at that moment. Dates come from overviewNow or utc(), never
 * from the system clock, so inputs are the same on each run.
 */
#pragma once

// Small builders for the engine's inputs: every field has a plain default, tests set only what matters.

#include <FolderInsightServiceAPI/FolderFacts.hpp>
#include <FolderInsightServiceAPI/IndexOverview.hpp>
#include <FolderInsightServiceAPI/OverviewFolder.hpp>
#include <FolderInsightServiceAPI/OverviewParent.hpp>
#include <Platform/Foundation/Date.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace FolderEngineFixtures {

using FolderInsightServiceAPI::ActivityWindow;
using FolderInsightServiceAPI::FileTypeCounts;
using FolderInsightServiceAPI::FolderFacts;
using FolderInsightServiceAPI::IndexOverview;
using FolderInsightServiceAPI::OverviewFolder;
using FolderInsightServiceAPI::OverviewParent;
using Predicted = FolderInsightServiceAPI::FolderPrediction::Owner;
using Platform::Foundation::Date;

// In seconds, the unit of Date's intervals; daysAgo and utc both multiply by it.
inline constexpr double day = 86'400;
/// 2025-06-15T15:06:40Z.
inline const Date overviewNow = Date::fromTimeIntervalSince1970(1'750'000'000);

// Fractions and negative values work: 6.9 goes back 596,160 seconds, and -3 lies three days after
// overviewNow.
inline Date daysAgo(double days) {
    return overviewNow.addingTimeInterval(-days * day);
}

// Gives midnight UTC at the start of the date, so utc(1970, 1, 2) is 86,400 seconds after the
// epoch. A day past the month's end runs over instead of failing: 30 February 2025 becomes 2
// March.
inline Date utc(int year, unsigned month, unsigned dayOfMonth) {
    using namespace std::chrono;
    const sys_days date =
        year_month_day{std::chrono::year(year), std::chrono::month(month), std::chrono::day(dayOfMonth)};
    // Here day is the seconds constant above, which hides std::chrono::day despite the using
    // directive. That is why the calendar types are written out in full.
    return Date::fromTimeIntervalSince1970(static_cast<double>(date.time_since_epoch().count()) * day);
}

inline FileTypeCounts noFiles() {
    return FileTypeCounts(0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// The range is fixed and the counters are independent: passing writes doesn't raise events, so a
// caller sets both if both matter.
inline ActivityWindow window(std::int64_t events = 0, std::int64_t writes = 0, std::int64_t deletes = 0,
                             std::int64_t bytesWritten = 0) {
    return ActivityWindow({0, 89}, events, writes, deletes, bytesWritten);
}

// Nothing keeps the fields in step. The default has 10 files but zero in each type count, and
// coldness or an owner can be set while hasPrediction is false.
struct Folder {
    std::string id = "f";
    std::string name = "Folder";
    std::string parentName = "Home";
    std::int64_t size = 1'000;
    std::ptrdiff_t files = 10;
    FileTypeCounts types = noFiles();
    std::optional<Date> oldest;
    std::optional<Date> newest;
    std::optional<Date> lastActivity;
    ActivityWindow activity = window();
    bool hasPrediction = false;
    std::optional<double> coldness;
    std::optional<std::string> archetype;
    std::optional<Predicted> owner;
    bool stale = false;
    std::optional<std::string> parentID;

    [[nodiscard]] OverviewFolder build() const {
        // Arguments go by position, and neighbours such as id, name and parentName, or the three
        // dates, share a type, so a swap would still compile.
        return OverviewFolder(id, name, parentName, size, files, types, oldest, newest, lastActivity, activity,
                              hasPrediction, coldness, archetype, owner, stale, parentID);
    }
};

/// A folder that passes the dormant test: files untouched for 200 days, no activity.
inline Folder dormantFolder(std::string id, std::int64_t size, std::optional<std::string> parentID = std::nullopt) {
    Folder folder;
    folder.id = id;
    // The id doubles as the name, so a folder can be recognised by either in results.
    folder.name = id;
    folder.size = size;
    folder.newest = daysAgo(200);
    folder.parentID = std::move(parentID);
    return folder;
}

// childCount is a plain number, not a count of the folders whose parentID points here.
struct Parent {
    std::string id = "p";
    std::string name = "Parent";
    std::string parentName = "Home";
    std::ptrdiff_t childCount = 4;
    std::optional<Date> ownNewest;
    std::optional<Date> ownLastActivity;
    std::int64_t ownEvents = 0;
    std::optional<std::string> parentID;

    [[nodiscard]] OverviewParent build() const {
        return OverviewParent(id, name, parentName, childCount, ownNewest, ownLastActivity, ownEvents, parentID);
    }
};

// Keeps the order of both lists and doesn't check that a parentID names a listed parent. Pass
// std::nullopt as observedSince for an index that was never observed.
inline IndexOverview overview(const std::vector<Folder>& folders, const std::vector<Parent>& parents = {},
                              std::optional<Date> observedSince = daysAgo(60)) {
    std::vector<OverviewFolder> built;
    for (const auto& folder : folders) {
        built.push_back(folder.build());
    }
    std::vector<OverviewParent> builtParents;
    for (const auto& parent : parents) {
        builtParents.push_back(parent.build());
    }
    // The totals are constants, not sums over the folders, so they don't change with the list.
    return IndexOverview(observedSince, 5'000'000, 700, 12'345, false, std::move(built), std::move(builtParents));
}

struct Facts {
    std::string id = "f";
    std::string name = "Folder";
    std::int64_t size = 1'000;
    std::ptrdiff_t files = 10;
    std::optional<Date> observedSince;
    bool hasPrediction = false;
    std::optional<double> coldness;
    std::optional<std::string> archetype;
    std::optional<Predicted> owner;
    bool stale = false;
    FileTypeCounts types = noFiles();
    std::optional<Date> oldest;
    std::optional<Date> newest;

    [[nodiscard]] FolderFacts build() const {
        // The literal zeros, empty lists and std::nullopt values have no field in Facts, so a test
        // can't vary them through this builder.
        return FolderFacts(id, name, size, files, 0, {}, std::nullopt, observedSince, hasPrediction, coldness,
                           archetype, owner, stale, types, std::nullopt, oldest, newest, 0, {}, std::nullopt);
    }
};

/// A fresh prediction with an archetype, observed for `observedDays`.
inline Facts predicted(double observedDays, std::optional<Predicted> owner = std::nullopt) {
    // Coldness stays unset, so the quiet claim is unknown once observation reaches 7 days. At the
    // default size and file count "warm_regular" brings in no related tool.
    Facts facts;
    facts.observedSince = daysAgo(observedDays);
    facts.hasPrediction = true;
    facts.archetype = "warm_regular";
    facts.owner = std::move(owner);
    return facts;
}

} // namespace FolderEngineFixtures
