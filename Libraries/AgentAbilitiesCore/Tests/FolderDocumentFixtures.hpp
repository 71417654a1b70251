/*
 * Builds sample result documents and cards with fixed ids, dates and sizes, so that output made
 * from them is the same on every run. Each function returns a new value, which a test may change
 * without affecting another. Filled and sparse entries stand side by side, so one document shows
 * both a set optional member and an unset one. Many totals agree with the parts listed under them,
 * so a changed figure may need its partner changed too.
 */
#pragma once

#include "ResultDocumentFixtures.hpp"

#include <AgentAbilitiesCore/Outputs/FolderCard.hpp>
#include <AgentAbilitiesCore/ResultSchema/AppFootprint.hpp>
#include <AgentAbilitiesCore/ResultSchema/DormantSpace.hpp>
#include <AgentAbilitiesCore/ResultSchema/FolderCard.hpp>
#include <AgentAbilitiesCore/ResultSchema/Folders.hpp>
#include <AgentAbilitiesCore/ResultSchema/Message.hpp>
#include <AgentAbilitiesCore/ResultSchema/Profile.hpp>
#include <AgentAbilitiesCore/ResultSchema/RecentChanges.hpp>

namespace FolderDocumentFixtures {

namespace R = AgentAbilitiesCore::ResultSchemaV2;
using Card = AgentAbilitiesCore::FolderCard;
using F = R::Folders;

// Sets only the two counts and leaves the others at their defaults. Both parameters have the same
// type, so the order matters: images(3, 1) is three images and one video.
inline F::FileTypes images(std::int64_t images, std::int64_t videos) {
    return F::FileTypes{.mediaImage = images, .mediaVideo = videos};
}

/// Four answers in request order: described with children, a partial quick look, not found (the third reference)
/// and not covered.
inline R::Folders folders() {
    // The full entry. Its subfolderCount of 41 is the two listed children plus the 39 in
    // otherChildren, and the second activity row starts at 7, where the first ends. In related,
    // one entry fills the first member and the other the second, so both forms occur, and the
    // children likewise come with and without an id.
    F::Folder described{
        .referenceIndex = 0,
        .status = F::Status::described,
        .folderID = "f-12",
        .name = "Projects",
        .kind = "an active working folder",
        .sizeBytes = 4'200'000'000,
        .fileCount = 3'100,
        .largestFileBytes = 800'000'000,
        .activity = {{0, 7, 120, 4, 52'000'000}, {7, 30, 310, 12, 96'000'000}},
        .quiet = "about 2 days",
        .confidence = F::Confidence::fairlySure,
        .owner = F::Owner{F::Owner::Kind::macos, std::nullopt},
        .related = {{"describe_folders", std::nullopt, "It can list the children"},
                    {std::nullopt, "span_view", "It shows what takes the space"}},
        .fileTypes = images(3, 1),
        .oldestFileDate = "2021-03-07",
        .newestFileDate = "2024-05-10",
        .subfolderCount = 41,
        .largestParts = {{"f-13", "Builds", 2'000'000'000, "Projects"}, {"f-14", "Assets", 900'000'000, std::nullopt}},
        .children = std::vector<F::Child>{{"f-13", "Builds", 2'000'000'000, 900, "Projects"},
                                          {std::nullopt, "Scratch", 12'000, 3, std::nullopt}},
        .otherChildren = F::Total{39, 1'300'000'000},
        .directFiles = F::Total{2, 4'096}};
    // Has no folderID, kind, activity or children, but does have a size and dates. The zero file
    // type counts and the subfolderCount of 0 are given explicitly, which is a different input
    // from leaving those members out.
    F::Folder quickLook{.referenceIndex = 1,
                        .status = F::Status::quickLook,
                        .name = "Backups",
                        .sizeBytes = 9'000'000,
                        .fileCount = 10,
                        .largestFileBytes = 5'000'000,
                        .fileTypes = images(0, 0),
                        .oldestFileDate = "2023-01-01",
                        .newestFileDate = "2023-02-01",
                        .subfolderCount = 0,
                        .partial = true};
    // Carries nothing but the index and the status, so the index is the only link back to what was
    // asked.
    F::Folder notFound{.referenceIndex = 2, .status = F::Status::notFound};
    // Like notFound, with a reason added; no name or size is set.
    F::Folder notCovered{.referenceIndex = 3,
                         .status = F::Status::notCovered,
                         .notCoveredReason = F::NotCoveredReason::needsFullDiskAccess};
    // The positions match referenceIndex 0 to 3, so keep the two in step when adding an entry.
    return R::Folders{.folders = {described, quickLook, notFound, notCovered}};
}

// A profile with a single group that accounts for everything covered: the folders' 600 and 400
// bytes make the group's 1'000, which equals coveredSizeBytes. The 70 uncounted bytes are kept
// outside that sum.
inline R::Profile profile() {
    // Editor owns this folder, and its 600 bytes appear again as the Editor entry under apps.
    R::Profile::GroupFolder cache{"f-1", "Caches", "Library", 600, 40, F::Owner{F::Owner::Kind::app, "Editor"}};
    // The sparse partner of cache: the last two members, which cache fills with 40 and an owner,
    // are unset.
    R::Profile::GroupFolder unknown{"f-2", "Old", "Documents", 400, std::nullopt, std::nullopt};
    // share gets the same number as part and as whole, since the group is all there is, and
    // otherGroups is zero for the same reason. One app entry has no name. The file type counts run
    // from 1 to 10, all different, so two swapped fields would show in the output.
    return R::Profile{.coveredSizeBytes = 1'000,
                      .coveredFileCount = 25,
                      .uncountedSizeBytes = 70,
                      .observedDays = std::nullopt,
                      .grouping = R::Profile::Grouping::folderKind,
                      .groups = {{"dormant_store",
                                  "stored files that rarely change",
                                  1'000,
                                  2,
                                  R::Profile::Group::share(1'000, 1'000),
                                  {cache, unknown}}},
                      .otherGroups = {0, 0},
                      .apps = {{"Editor", 600, 1}, {std::nullopt, 10, 1}},
                      .otherApps = {3, 30},
                      .fileTypes = F::FileTypes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
}

// The filled-in dormant folder, kept apart so that it can be used alone as well as inside
// dormantSpace. The quiet text is written by hand and not worked out from quietDays, so a change
// to one does not update the other.
inline R::DormantSpace::Folder dormantFolder() {
    return {.folderID = "f-7",
            .name = "Old Renders",
            .parentName = "Movies",
            .sizeBytes = 8'000'000'000,
            .fileCount = 44,
            .quietDays = 400,
            .quiet = "about 1 years",
            .kind = "a large store of files",
            .owner = F::Owner{F::Owner::Kind::removedApp, "Renderer"},
            .confidence = F::Confidence::sure,
            .related = {{std::nullopt, "span_view", "It shows the files"}},
            .subfolders = R::DormantSpace::Folder::Subfolders{3, 5}};
}

// The caller chooses observedDays, so the same document can be had with a known number of days or,
// with nullopt, without one.
inline R::DormantSpace dormantSpace(std::optional<std::int64_t> observedDays) {
    // Leaves out the parent, kind, owner, related tools and subfolders that dormantFolder sets.
    // Its 600'000'000 bytes still lie above minSizeBytes, so it belongs in the list.
    R::DormantSpace::Folder bare{.folderID = "f-8",
                                 .name = "Archive",
                                 .sizeBytes = 600'000'000,
                                 .fileCount = 2,
                                 .quietDays = 1,
                                 .quiet = "about a day",
                                 .confidence = F::Confidence::unsure};
    // The total counts listed and unlisted folders: two plus one make 3, and 8'000'000'000 +
    // 600'000'000 + 500'000'000 make 9'100'000'000. The one in otherFolders is exactly as large as
    // minSizeBytes.
    return R::DormantSpace{.minSizeBytes = 500'000'000,
                           .coveredSizeBytes = 90'000'000'000,
                           .uncountedSizeBytes = 0,
                           .observedDays = observedDays,
                           .total = {3, 9'100'000'000},
                           .folders = {dormantFolder(), bare},
                           .otherFolders = {1, 500'000'000}};
}

// A week with no changes: totals and lists are empty while the covered size is not, so the
// emptiness is a result and not a lack of data. Only 3 of the 7 days were observed.
inline R::RecentChanges emptyWeek() {
    return R::RecentChanges{.days = 7,
                            .observedDays = 3,
                            .coveredSizeBytes = 90'000'000'000,
                            .uncountedSizeBytes = 1'000,
                            .total = {0, 0},
                            .folders = {},
                            .otherFolders = {0, 0}};
}

// Two owners at opposite ends, one with every detail and one with hardly any, followed by totals
// for what is not listed.
inline R::AppFootprint appFootprint() {
    // The two folders' 2'000'000 and 1'000'000 bytes add up to sizeBytes, and folderCount matches
    // the list. The first folder has a parent name but no description, the second the reverse. The
    // name is the same string as the bundle ID.
    R::AppFootprint::Owner installed{.kind = R::AppFootprint::Owner::Kind::app,
                                     .name = "com.example.viewer",
                                     .bundleID = "com.example.viewer",
                                     .sizeBytes = 3'000'000,
                                     .folderCount = 2,
                                     .lastActivityDate = "2025-01-01",
                                     .folders = {{"f-3", "Viewer", "Application Support", 2'000'000, std::nullopt},
                                                 {"f-4", "Caches", std::nullopt, 1'000'000,
                                                  "files that come and go, like caches and temporary files"}},
                                     .related = {{"find_dormant_space", std::nullopt, "It finds the quiet ones"}}};
    // Has neither name nor bundle ID, and folderCount is 1 although no folder is listed, so the
    // count can't be taken from the length of the list.
    R::AppFootprint::Owner removed{
        .kind = R::AppFootprint::Owner::Kind::removedApp, .sizeBytes = 500, .folderCount = 1};
    return R::AppFootprint{.coveredSizeBytes = 90'000'000'000,
                           .uncountedSizeBytes = 0,
                           .owners = {installed, removed},
                           .otherOwners = {4, 80'000},
                           .macos = {12, 4'000'000},
                           .ownerNotSure = {0, 0}};
}

// Both cards use this one id, so text made from them doesn't change from run to run. Being inline,
// it is a single object however many test files include the header.
inline const auto cardID = *Platform::Foundation::UUID::parse("5f0c8a4e-3b1d-4c2a-9e7f-0123456789ab");

/// Every optional member set, every list filled, both target cases.
inline Card fullCard() {
    using Action = Card::Option::Action;
    // The shares add up to 1. The items cover a folder with an id, a folder without one and a file
    // given by its path, so code that links items has to cope with a folder that has nothing to
    // link to.
    Card::Folder folder{.sizeBytes = 4'200'000'000,
                        .kindLine = "An active working folder",
                        .factsLine = "3,100 files, changed 2 days ago",
                        .shares = std::vector<Card::Folder::TypeShare>{{"media_image", 0.75}, {"other", 0.25}},
                        .largestItems = {{"Builds", Card::Folder::Item::Target::folder("f-13"), 2'000'000'000},
                                         {"Scratch", Card::Folder::Item::Target::folder(std::nullopt), 12'000},
                                         {"movie.mov", Card::Folder::Item::Target::file("/Users/u/movie.mov"), 900}},
                        .location = "/Users/u/Projects"};
    // The figures fit together: 300'000'000'000 and 200'000'000'000 make the 500'000'000'000 of
    // the disk, and the two categories make the 300'000'000'000. The last figure of home repeats
    // the disk size.
    Card::Mac mac{.disk = Card::Mac::Disk{"Macintosh HD",
                                          500'000'000'000,
                                          300'000'000'000,
                                          200'000'000'000,
                                          {{Card::Mac::Category::documents, 100'000'000'000},
                                           {Card::Mac::Category::other, 200'000'000'000}}},
                  .kinds = {{"dormant_store", 40'000'000'000}},
                  .home = Card::Mac::Home{250'000'000'000, 400'000, 500'000'000'000}};
    // The folder and mac sections are both filled although the kind is folder, to have every
    // optional member present at once. Note the member order: a solution lists its action before
    // the size, an option its size before the action. Both lists have an entry with no size. The
    // action continue_ ends in an underscore because continue is a C++ keyword.
    return Card{
        .id = cardID,
        .kind = Card::Kind::folder,
        .title = "Projects",
        .subtitle = "4.2 GB in your home folder",
        .solutions = {{"Clean up my builds", "They can be made again", Action::cleanUp, 2'000'000'000},
                      {"Scan for junk", "Caches grow back", Action::scan, std::nullopt}},
        .folder = folder,
        .mac = mac,
        .options = {{"Clean up builds", 2'000'000'000, Action::cleanUp}, {"Stop here", std::nullopt, Action::end}},
        .followUps = {{"Continue later", std::nullopt, Action::continue_}},
        .guidedCleanup = Card::GuidedCleanup{{"Scan", "Review", "Clean"}, 2'000'000'000}};
}

// The opposite of fullCard: no sections, solutions, options or follow-ups are given, so they keep
// their defaults. It uses a different kind but the same id.
inline Card minimalCard() {
    return Card{.id = cardID, .kind = Card::Kind::recommendations, .title = "Your Mac", .subtitle = ""};
}

} // namespace FolderDocumentFixtures
