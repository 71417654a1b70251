/*
 * Answers a request for a profile of the user's Mac: which kinds of folder, dormant folders and
 * apps take up the space. The handler reads the clock once, then has the folder overview read, the
 * profile computed and the app names looked up together through offThePool. From that one profile
 * and name map it builds a text for the model, a structured document and, when enabled, a Markdown
 * table. Because all three draw on the same data, a change to what is listed usually has to be
 * made in each of them.
 */
#include <CapabilityFront/Folders/MacProfileHandler.hpp>

#include <CapabilityFront/Cleanup/SkillHostResultText.hpp>
#include <CapabilityFront/FolderIntelligenceEngine/DormantSpaceFinder.hpp>
#include <CapabilityFront/FolderIntelligenceEngine/MacProfiler.hpp>
#include <CapabilityFront/Folders/DormantSpaceHandler.hpp>
#include <CapabilityFront/Folders/FolderTexts.hpp>
#include <CapabilityFront/Folders/OffThePool.hpp>

#include <AgentAbilitiesCore/Definitions/FolderTool.hpp>
#include <AgentAbilitiesCore/Definitions/GetMacProfileTool.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>

#include <array>
#include <unordered_set>
#include <utility>
#include <vector>

namespace CapabilityFront {

using AgentAbilitiesCore::CapabilityFailure;
using AgentAbilitiesCore::CapabilityResult;
using Document = AgentAbilitiesCore::ResultSchemaV2::Profile;
using Folders = AgentAbilitiesCore::ResultSchemaV2::Folders;
using Grouping = MacProfile::Grouping;
using namespace FolderTexts;
using namespace OverviewAnswerTexts;

namespace {

std::string folderCountWords(std::int64_t count) {
    return countWords(count, "folder");
}

std::string shareText(std::int64_t sizeBytes, const MacProfile& profile) {
    // Uses the same share function as the structured document, so the percentages in text, table
    // and document agree.
    return std::to_string(Document::Group::share(sizeBytes, profile.coveredSizeBytes()));
}

// Gives an entry such as "Films" in "Media" (id) 1.5 GB, quiet for some time, owner: some app. The
// quiet time and the owner are left out when the profile does not know them.
std::string groupFolderEntry(const MacProfile::GroupFolder& folder, const OverviewAnswerTexts::AppNames& names) {
    // "~" is the home folder itself, named in words rather than quoted.
    std::string entry = folder.parentName() == "~"
                            ? quotedFolderName(folder.name(), std::nullopt) + " in the home folder"
                            : quotedFolderName(folder.name(), folder.parentName());
    entry += " (" + folder.folderID() + ") " + sizeWords(folder.sizeBytes());
    if (folder.quietWords()) {
        entry += ", quiet for " + *folder.quietWords();
    }
    if (const auto& owner = folder.owner()) {
        // A removed app gets fixed words here instead of going through ownerWords. The explicit
        // std::string gives both branches of the conditional one type.
        entry += std::holds_alternative<Owner::RemovedApp>(owner->value()) ? std::string(", owner: a removed app")
                                                                           : ", owner: " + ownerWords(*owner, names);
    }
    return entry;
}

std::string dormantEntry(const DormantFolder& folder, const OverviewAnswerTexts::AppNames& names) {
    // The quiet time is written unconditionally, unlike in a group's folder entry: dormant folders
    // carry it as a plain value, not as an optional.
    std::string entry = quotedFolderName(folder.name(), folder.parentName()) + " (" + folder.folderID() + ") " +
                        sizeWords(folder.sizeBytes()) + ", quiet for " + folder.quietWords();
    if (auto note = DormantSpaceHandler::subfoldersNote(folder.subfolders())) {
        entry += ", " + *note;
    }
    if (folder.owner()) {
        entry += ", owner: " + ownerWords(*folder.owner(), names);
    }
    return entry;
}

std::string appEntry(const MacProfile::AppSpace& app, const OverviewAnswerTexts::AppNames& names) {
    const auto found = names.find(app.bundleID());
    // An app whose name was not found is called "an app"; its bundle identifier is not printed in
    // its place.
    return (found == names.end() ? std::string("an app") : quotedFolderName(found->second, std::nullopt)) + " " +
           sizeWords(app.sizeBytes()) + " in " + folderCountWords(app.folderCount());
}

} // namespace

MacProfileHandler::MacProfileHandler(Reader reader, AppName appName, bool showsTable, Clock now)
    : reader_(std::move(reader)), appName_(std::move(appName)), showsTable_(showsTable), now_(std::move(now)) {}

const AgentAbilitiesCore::CapabilityID& MacProfileHandler::id() const {
    return AgentAbilitiesCore::CapabilityID::getMacProfile;
}

CapabilityResult MacProfileHandler::handle(const AgentAbilitiesCore::CapabilityInvocation& /*invocation*/,
                                           const AgentAbilitiesCore::CapabilityArguments& /*arguments*/,
                                           const Progress& /*progress*/) const {
    // Without a reader there is nothing to profile, so this must come before the dereference of
    // reader_ in the capture below.
    if (!reader_) {
        return CapabilityResult::failure(CapabilityFailure::unavailable(
            std::string(AgentAbilitiesCore::FolderTool::Texts::cannotAnswerHere), false));
    }
    // Read once and handed to both the overview and the profiler, so that activity and quiet times
    // are measured against the same moment.
    const Platform::Foundation::Date now = now_();

    using Work = std::pair<MacProfile, AppNames>;
    // Filled only when the work returns. The catch block leaves the function, so the dereferences
    // in the last line always find a value.
    std::optional<Work> work;
    try {
        // The lambda captures its own copies of the reader, the time and the name lookup, and not
        // the handler itself.
        work = offThePool([reader = *reader_, now, appName = appName_] {
            MacProfile profile = MacProfiler::profile(reader->overview(DormantSpaceFinder::activityDays, now),
                                                      dormantMinimumSizeBytes, now);
            // Gathers the apps that the answer may name: owners of listed folders, owners of
            // dormant folders and the apps with the most space. Being a set, it holds an app once
            // even if it owns many folders. A new part of the answer that names apps must add its
            // identifiers here, or those apps stay nameless.
            std::unordered_set<std::string> bundleIDs;
            for (const auto& group : profile.groups()) {
                for (const auto& folder : group.folders()) {
                    collect(bundleIDs, folder.owner());
                }
            }
            for (const DormantFolder& folder : profile.dormant().folders()) {
                collect(bundleIDs, folder.owner());
            }
            for (const auto& app : profile.apps()) {
                bundleIDs.insert(app.bundleID());
            }
            // The names must be looked up before the profile is moved into the result, since the
            // identifiers come from it.
            AppNames names = lookedUp(bundleIDs, appName);
            return Work{std::move(profile), std::move(names)};
        });
    } catch (...) {
        // Whatever the work threw, the caller gets a plain internal error without the exception's
        // details.
        return CapabilityResult::failure(CapabilityFailure::internalError());
    }
    return answer(work->first, work->second);
}

CapabilityResult MacProfileHandler::answer(const MacProfile& profile, const AppNames& names) const {
    // Text and document are always present; the display table is set only when the handler was
    // made to show it, the same flag that puts the table notice into the text.
    return CapabilityResult::success(AgentAbilitiesCore::CapabilityPayload(
        AgentAbilitiesCore::ProfileToolOutput{.text = text(profile, names),
                                              .structured = document(profile, names),
                                              .display = showsTable_ ? std::optional(table(profile)) : std::nullopt}));
}

std::string MacProfileHandler::text(const MacProfile& profile, const AppNames& names) const {
    std::vector<std::string> out;
    out.reserve(profile.groups().size() + 10);
    if (showsTable_) {
        out.push_back(AgentAbilitiesCore::GetMacProfileTool::Texts::tableNotice());
    }
    out.push_back("Covered: " + sizeWords(profile.coveredSizeBytes()) + " in " + countText(profile.coveredFileCount()) +
                  " files.");
    if (auto note = uncountedNote(profile.uncountedSizeBytes()); !note.empty()) {
        out.push_back(std::move(note));
    }
    out.emplace_back("This covers the home folder only: no cloud folders, Mail or Messages.");

    std::vector<std::string> entries;
    // One more than the groups, for the entry that sums up those not listed.
    entries.reserve(profile.groups().size() + 1);
    for (const auto& group : profile.groups()) {
        entries.push_back(markdownEscaped(group.words()) + " " + sizeWords(group.sizeBytes()) + " in " +
                          folderCountWords(group.folderCount()) + " (" + shareText(group.sizeBytes(), profile) + "%)");
    }
    // The profile lists some groups and totals the others. This adds an entry such as "3 more 1.2
    // GB", so that the space of unlisted groups is not lost from the answer.
    if (profile.otherGroupCount() > 0) {
        entries.push_back(countText(profile.otherGroupCount()) + " more " + sizeWords(profile.otherGroupSizeBytes()));
    }
    out.push_back(std::string(profile.grouping() == Grouping::folderKind
                                  ? "Space by kind of folder: "
                                  : "No folder has a prediction yet, so space is by each folder's main file type: ") +
                  (entries.empty() ? std::string("no folders") : joined(entries, "; ")) + ".");

    // The heading waits for the first group that has folders. Groups without any are skipped, so
    // when none has folders the heading does not appear either.
    bool headed = false;
    for (const auto& group : profile.groups()) {
        if (group.folders().empty()) {
            continue;
        }
        if (!headed) {
            out.emplace_back("The largest folders of each group, by folder id:");
            headed = true;
        }
        // The same vector serves all the sections, so it must be emptied before each refill;
        // otherwise the entries of the previous section would show up again in this line.
        entries.clear();
        for (const auto& folder : group.folders()) {
            entries.push_back(groupFolderEntry(folder, names));
        }
        // The key in brackets is the one the structured document carries, which lets a reader
        // match this line to its group there.
        out.push_back("- " + markdownEscaped(group.words()) + " [group " + group.key() + "]: " + joined(entries, "; ") +
                      ".");
    }

    const DormantSpace& dormant = profile.dormant();
    // With no dormant folders the whole line is left out, whereas an empty list of apps further
    // down is said in words.
    if (dormant.totalCount() >= 1) {
        entries.clear();
        for (const DormantFolder& folder : dormant.folders()) {
            entries.push_back(dormantEntry(folder, names));
        }
        std::string line = "Dormant folders of " + sizeWords(dormantMinimumSizeBytes) + " or more (" +
                           DormantSpaceHandler::rulePhrase() + "), " + sizeWords(dormant.totalSizeBytes()) +
                           " in all, by folder id: " + joined(entries, "; ") + ".";
        // The total above covers all dormant folders, but the entries cover just the listed ones;
        // this sentence accounts for the difference.
        if (dormant.otherCount() >= 1) {
            line += " The rest: " + std::to_string(dormant.otherCount()) + " folders, " +
                    sizeWords(dormant.otherSizeBytes()) + ".";
        }
        out.push_back(std::move(line));
    }

    if (profile.apps().empty()) {
        out.emplace_back("Apps that own the most space: none known surely enough to name.");
    } else {
        entries.clear();
        for (const auto& app : profile.apps()) {
            entries.push_back(appEntry(app, names));
        }
        if (profile.otherAppCount() > 0) {
            entries.push_back(countText(profile.otherAppCount()) + " more " + sizeWords(profile.otherAppSizeBytes()));
        }
        out.push_back("Apps that own the most space: " + joined(entries, "; ") + ".");
    }
    out.push_back("Main file types: " + profile.typeWords().value_or("none named") + ".");
    return lines(out);
}

// Carries plain values where the text carries words: sizes in bytes, and labels and names without
// Markdown escaping or quotes. Anything that shows them as Markdown has to escape them itself.
Document MacProfileHandler::document(const MacProfile& profile, const AppNames& names) {
    Document document;
    document.coveredSizeBytes = profile.coveredSizeBytes();
    document.coveredFileCount = profile.coveredFileCount();
    document.uncountedSizeBytes = profile.uncountedSizeBytes();
    // When the number of observed days is unknown, the field keeps its default.
    if (profile.observedDays()) {
        document.observedDays = *profile.observedDays();
    }
    document.grouping =
        profile.grouping() == Grouping::folderKind ? Document::Grouping::folderKind : Document::Grouping::fileType;
    document.groups.reserve(profile.groups().size());
    for (const auto& group : profile.groups()) {
        Document::Group entry{.key = group.key(),
                              .label = group.words(),
                              .sizeBytes = group.sizeBytes(),
                              .folderCount = group.folderCount(),
                              .sharePercent = Document::Group::share(group.sizeBytes(), profile.coveredSizeBytes())};
        entry.folders.reserve(group.folders().size());
        for (const auto& folder : group.folders()) {
            entry.folders.push_back(
                {.folderID = folder.folderID(),
                 .name = folder.name(),
                 .parentName = folder.parentName(),
                 .sizeBytes = folder.sizeBytes(),
                 .quietDays = folder.quietDays() ? std::optional<std::int64_t>(*folder.quietDays()) : std::nullopt,
                 .owner = documentOwner(folder.owner(), names)});
        }
        document.groups.push_back(std::move(entry));
    }
    // Written even when nothing was left out, as a count of 0, while the text and the table drop
    // the entry in that case.
    document.otherGroups =
        Folders::Total{.count = profile.otherGroupCount(), .sizeBytes = profile.otherGroupSizeBytes()};
    document.apps.reserve(profile.apps().size());
    for (const auto& app : profile.apps()) {
        const auto found = names.find(app.bundleID());
        // An unknown name is left empty here, where the text says "an app".
        document.apps.push_back({.name = found == names.end() ? std::nullopt : std::optional(found->second),
                                 .sizeBytes = app.sizeBytes(),
                                 .folderCount = app.folderCount()});
    }
    document.otherApps = Folders::Total{.count = profile.otherAppCount(), .sizeBytes = profile.otherAppSizeBytes()};
    const auto& types = profile.fileTypes();
    document.fileTypes = {.code = types.code(),
                          .document = types.document(),
                          .mediaImage = types.image(),
                          .mediaVideo = types.video(),
                          .mediaAudio = types.audio(),
                          .text = types.text(),
                          .compressed = types.compressed(),
                          .system = types.system(),
                          .app = types.app(),
                          .other = types.other()};
    return document;
}

std::string MacProfileHandler::table(const MacProfile& profile) {
    const std::array<std::string, 4> header{
        profile.grouping() == Grouping::fileType ? "Main file type" : "Kind of folder", "Size", "Folders", "Share"};
    // Each row must have the same four cells as the header. The separator never changes, so it is
    // built once; the header depends on how this profile is grouped.
    static const std::array<std::string, 4> separator{"---", "---", "---", "---"};
    std::string out = tableLine(header) + "\n" + tableLine(separator);
    for (const auto& group : profile.groups()) {
        // Gives a row such as | Projects | 1.5 GB | 1,200 | 40% |. The label is escaped here
        // because tableLine joins cells unchanged.
        const std::array<std::string, 4> cells{markdownEscaped(group.words()), sizeWords(group.sizeBytes()),
                                               countText(group.folderCount()),
                                               shareText(group.sizeBytes(), profile) + "%"};
        out += "\n" + tableLine(cells);
    }
    if (profile.otherGroupCount() > 0) {
        // The count in the first cell is of groups, not folders, so the Folders column shows "-".
        const std::array<std::string, 4> rest{countText(profile.otherGroupCount()) + " more",
                                              sizeWords(profile.otherGroupSizeBytes()), "-",
                                              shareText(profile.otherGroupSizeBytes(), profile) + "%"};
        out += "\n" + tableLine(rest);
    }
    return out;
}

} // namespace CapabilityFront
