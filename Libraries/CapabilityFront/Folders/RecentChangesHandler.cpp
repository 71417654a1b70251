/*
 * Answers which home folders were written to within a window of days. The handle method reads the
 * index and resolves app names in one pool job, then passes the resulting changes and name map to
 * answer, which renders them as text, as a structured document and, if tables are on, as a
 * markdown table. The three renderings work from the same two values and do no reading of their
 * own, so they cannot disagree about the folders. The handler's members are set in the constructor
 * and only read afterwards.
 */
#include <CapabilityFront/Folders/RecentChangesHandler.hpp>

#include <CapabilityFront/Cleanup/SkillHostResultText.hpp>
#include <CapabilityFront/FolderIntelligenceEngine/RecentChangesFinder.hpp>
#include <CapabilityFront/Folders/OffThePool.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/FolderTool.hpp>
#include <AgentAbilitiesCore/Definitions/GetRecentChangesTool.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>

#include <array>
#include <unordered_set>
#include <utility>
#include <vector>

namespace CapabilityFront {

using AgentAbilitiesCore::CapabilityFailure;
using AgentAbilitiesCore::CapabilityResult;
using Document = AgentAbilitiesCore::ResultSchemaV2::RecentChanges;
using namespace FolderTexts;
using namespace OverviewAnswerTexts;

namespace {

// Gives "the last day" for 1 and "the last 7 days" for 7, to follow the word "in".
std::string windowWords(std::ptrdiff_t days) {
    return days == 1 ? std::string("the last day") : "the last " + std::to_string(days) + " days";
}

std::string quietWords(std::ptrdiff_t days) {
    if (days == 0) {
        return "today";
    }
    return days == 1 ? std::string("1 day ago") : countText(days) + " days ago";
}

// ownerWords has already escaped an app name, so the table puts this cell in as it is.
std::string ownerCell(const std::optional<Owner>& owner, const OverviewAnswerTexts::AppNames& names) {
    return owner ? ownerWords(*owner, names) : std::string("none named");
}

} // namespace

// related_ is built from the member catalog_, not from the parameter, which has been moved from by
// then. This needs catalog_ to stay declared before related_ in the class, because members are
// initialised in declaration order.
RecentChangesHandler::RecentChangesHandler(Reader reader, AppName appName,
                                           AgentAbilitiesCore::CleanupToolNames toolNames,
                                           AgentAbilitiesCore::CapabilityCatalog catalog, bool showsTable,
                                           AgentAbilitiesCore::ToolHost host, Clock now)
    : reader_(std::move(reader)), appName_(std::move(appName)), toolNames_(std::move(toolNames)),
      catalog_(std::move(catalog)), related_(std::make_shared<const RelatedCapabilities>(catalog_)),
      showsTable_(showsTable), host_(host), now_(std::move(now)) {}

const AgentAbilitiesCore::CapabilityID& RecentChangesHandler::id() const {
    return AgentAbilitiesCore::CapabilityID::getRecentChanges;
}

CapabilityResult RecentChangesHandler::handle(const AgentAbilitiesCore::CapabilityInvocation& /*invocation*/,
                                              const AgentAbilitiesCore::CapabilityArguments& arguments,
                                              const Progress& /*progress*/) const {
    // Without an index reader the call ends here, before the arguments, the clock or the pool are
    // touched.
    if (!reader_) {
        return CapabilityResult::failure(CapabilityFailure::unavailable(
            std::string(AgentAbilitiesCore::FolderTool::Texts::cannotAnswerHere), false));
    }
    // The schema's bounds (1 to 90) are the invoker's to check; the window passes unchanged.
    const auto days = static_cast<std::ptrdiff_t>(
        arguments.integer(AgentAbilitiesCore::SparrowickCapabilityCatalog::parameterDays).value_or(defaultDays));
    // The clock is read once, so the index overview and the finder measure the window back from
    // the same instant.
    const Platform::Foundation::Date now = now_();

    using Work = std::pair<RecentChanges, AppNames>;
    // Optional so that the result can be filled inside the try block and used after it; it always
    // holds a value once the catch has been passed.
    std::optional<Work> work;
    try {
        // The job holds its own copies, and the copied shared pointer keeps the reader alive while
        // it runs.
        work = offThePool([reader = *reader_, days, now, appName = appName_] {
            RecentChanges changes = RecentChangesFinder::find(reader->overview(days, now), days, now);
            std::unordered_set<std::string> bundleIDs;
            // Names are gathered after the finder has made its list, so only owners of listed
            // folders are looked up.
            for (const RecentFolder& folder : changes.folders()) {
                collect(bundleIDs, folder.owner());
            }
            AppNames names = lookedUp(bundleIDs, appName);
            return Work{std::move(changes), std::move(names)};
        });
    } catch (...) {
        // Whatever the index read, the finder or the name lookup throws is rethrown on this thread
        // by offThePool and becomes one internal error, without its details.
        return CapabilityResult::failure(CapabilityFailure::internalError());
    }
    return answer(work->first, work->second);
}

// Kept apart from handle so that the same changes and names give the same answer without an index
// or a clock.
CapabilityResult RecentChangesHandler::answer(const RecentChanges& changes, const AppNames& names) const {
    return CapabilityResult::success(AgentAbilitiesCore::CapabilityPayload(
        AgentAbilitiesCore::RecentChangesToolOutput{.text = text(changes, names),
                                                    .structured = document(changes, names),
                                                    .display = showsTable_ ? table(changes, names) : std::nullopt}));
}

// Builds one line per fact, then one numbered line per folder, such as "1. ... (f_1): 3 writes and
// 1 delete; size now ...; owner: macOS."
std::string RecentChangesHandler::text(const RecentChanges& changes, const AppNames& names) const {
    std::vector<std::string> out;
    // Up to seven lines come on top of the folders: table notice, activity note, covered size,
    // uncounted note, scope, lead and rest.
    out.reserve(changes.folders().size() + 8);
    if (showsTable_) {
        out.push_back(AgentAbilitiesCore::GetRecentChangesTool::Texts::tableNotice());
    }
    out.push_back(AgentAbilitiesCore::GetRecentChangesTool::Texts::activityNote(toolNames_));
    out.push_back("Covered: " + sizeWords(changes.coveredSizeBytes()) + ".");
    // An empty note means there is nothing to say, and pushing it would leave a blank line.
    if (auto note = uncountedNote(changes.uncountedSizeBytes()); !note.empty()) {
        out.push_back(std::move(note));
    }
    out.emplace_back("This covers the home folder only: no cloud folders, Mail or Messages.");
    const std::string lead = "Folders written to in " + windowWords(changes.days()) + ": ";
    // The covered size and scope lines are already in, so even "none." tells the model what was
    // looked at.
    if (changes.totalCount() < 1) {
        out.push_back(lead + "none.");
        return lines(out);
    }
    // The count is the total, not the number of lines that follow; with 12 in total and 10 listed,
    // the closing line accounts for the other 2.
    out.push_back(lead + countWords(changes.totalCount(), "folder") + ". The most active first:");
    std::size_t position = 0;
    std::vector<std::string> parts;
    for (const RecentFolder& folder : changes.folders()) {
        // The vector is reused from folder to folder, so it must be emptied before each one.
        parts.clear();
        parts.push_back(std::to_string(++position) + ". " + quotedFolderName(folder.name(), folder.parentName()) +
                        " (" + folder.folderID() + "): " + countWords(folder.writes(), "write") + " and " +
                        countWords(folder.deletes(), "delete"));
        parts.push_back("size now " + sizeWords(folder.sizeBytes()));
        // Quiet days, kind and owner are optional, and an absent one drops its part together with
        // the separator, since joined sets separators only between parts.
        if (folder.quietDays()) {
            parts.push_back("newest file changed " + quietWords(*folder.quietDays()));
        }
        if (folder.kind()) {
            parts.push_back("kind: " + *folder.kind());
        }
        if (folder.owner()) {
            parts.push_back("owner: " + ownerWords(*folder.owner(), names));
        }
        // The related sentence follows the full stop directly, with no space added here.
        out.push_back(joined(parts, "; ") + "." + relatedSentence(folder.relatedTools(), toolNames_, *related_, host_));
    }
    if (changes.otherCount() >= 1) {
        out.push_back("The rest: " + countWords(changes.otherCount(), "folder") + ".");
    }
    return lines(out);
}

// Unlike the text, the document carries the bytes written, per folder, in total and for the rest.
// Folders keep the order of changes.
Document RecentChangesHandler::document(const RecentChanges& changes, const AppNames& names) const {
    Document document;
    document.days = changes.days();
    // Left unset when unknown, so a reader can tell that apart from a number of days.
    if (changes.observedDays()) {
        document.observedDays = *changes.observedDays();
    }
    document.coveredSizeBytes = changes.coveredSizeBytes();
    document.uncountedSizeBytes = changes.uncountedSizeBytes();
    document.total = Document::Written{.count = changes.totalCount(), .bytesWritten = changes.totalBytesWritten()};
    document.folders.reserve(changes.folders().size());
    for (const RecentFolder& folder : changes.folders()) {
        document.folders.push_back(
            {.folderID = folder.folderID(),
             .name = folder.name(),
             .parentName = folder.parentName(),
             .bytesWritten = folder.bytesWritten(),
             .writes = folder.writes(),
             .deletes = folder.deletes(),
             .sizeBytes = folder.sizeBytes(),
             .quietDays = folder.quietDays() ? std::optional<std::int64_t>(*folder.quietDays()) : std::nullopt,
             .kind = folder.kind(),
             .owner = documentOwner(folder.owner(), names),
             .related = documentRelated(folder.relatedTools(), *related_)});
    }
    document.otherFolders =
        Document::Written{.count = changes.otherCount(), .bytesWritten = changes.otherBytesWritten()};
    return document;
}

// Static because it needs no tool names or catalog: related tools appear in the text and the
// document but not here.
std::optional<std::string> RecentChangesHandler::table(const RecentChanges& changes, const AppNames& names) {
    if (changes.folders().empty()) {
        return std::nullopt;
    }
    static const std::array<std::string, 5> header{"Folder", "Writes", "Deletes", "Size now", "Owner"};
    static const std::array<std::string, 5> separator{"---", "---", "---", "---", "---"};
    std::string out = tableLine(header) + "\n" + tableLine(separator);
    for (const RecentFolder& folder : changes.folders()) {
        // Folder and parent names are escaped because they may hold characters that would break
        // the markdown row. The cells must keep the order of the header.
        const std::array<std::string, 5> cells{
            markdownEscaped(folder.name()) +
                (folder.parentName() ? " in " + markdownEscaped(*folder.parentName()) : std::string()),
            countText(folder.writes()), countText(folder.deletes()), sizeWords(folder.sizeBytes()),
            ownerCell(folder.owner(), names)};
        out += "\n" + tableLine(cells);
    }
    if (changes.otherCount() >= 1) {
        // The dashes fill the row up to the five columns of the header; 2 unlisted folders give "2
        // more" and four dashes.
        const std::array<std::string, 5> rest{countText(changes.otherCount()) + " more", "-", "-", "-", "-"};
        out += "\n" + tableLine(rest);
    }
    return out;
}

} // namespace CapabilityFront
