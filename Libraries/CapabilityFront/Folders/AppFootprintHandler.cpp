/*
 * Answers the app footprint tool by reading the folder overview, finding which apps own the space,
 * and rendering the result as text, a structured document and, if enabled, a Markdown table.
 * `handle` gathers the footprint and the app names in one piece of work, then `answer` passes the
 * same pair to each renderer, so their figures come from one reading. The name map may lack an
 * installed app; `ownerName` supplies the fallback for all three forms. The renderers don't read
 * the index or look names up themselves.
 */
#include <CapabilityFront/Folders/AppFootprintHandler.hpp>

#include <CapabilityFront/Cleanup/SkillHostResultText.hpp>
#include <CapabilityFront/FolderIntelligenceEngine/AppFootprintFinder.hpp>
#include <CapabilityFront/FolderIntelligenceEngine/DormantSpaceFinder.hpp>
#include <CapabilityFront/Folders/OffThePool.hpp>

#include <AgentAbilitiesCore/Definitions/FolderTool.hpp>
#include <AgentAbilitiesCore/Definitions/GetAppFootprintTool.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>
#include <AgentAbilitiesCore/Outputs/NameText.hpp>

#include <array>
#include <unordered_set>
#include <utility>
#include <vector>

namespace CapabilityFront {

using AgentAbilitiesCore::CapabilityFailure;
using AgentAbilitiesCore::CapabilityResult;
using Document = AgentAbilitiesCore::ResultSchemaV2::AppFootprint;
using Folders = AgentAbilitiesCore::ResultSchemaV2::Folders;
using Kind = FootprintOwner::Kind;
using namespace FolderTexts;
using namespace OverviewAnswerTexts;

namespace {

/// The overview's activity window, the dormant-space tool's 90 days.
constexpr std::ptrdiff_t activityDays = DormantSpaceFinder::activityDays;

/// An installed app's looked-up name or its bundle identifier; a removed app's name, if any.
std::optional<std::string> ownerName(const FootprintOwner& owner, const AppFootprintHandler::AppNames& names) {
    // The kind is treated as one of two alternatives: whatever is not an installed app is read as
    // a removed one, and `std::get` would throw for a third. An installed app therefore yields a
    // name in every case, and a removed app alone can come back without one.
    if (const auto* installed = std::get_if<Kind::InstalledApp>(&owner.kind().value())) {
        const auto found = names.find(installed->bundleID);
        // An app is absent from the map when its lookup found nothing or the name was rejected;
        // its bundle identifier, such as "com.example.editor", then stands in.
        return found == names.end() ? installed->bundleID : found->second;
    }
    return std::get<Kind::RemovedApp>(owner.kind().value()).name;
}

bool isInstalled(const FootprintOwner& owner) {
    return std::holds_alternative<Kind::InstalledApp>(owner.kind().value());
}

std::string label(const FootprintOwner& owner, const AppFootprintHandler::AppNames& names) {
    const auto name = ownerName(owner, names);
    // Reached without a name by removed apps alone, so the wording needs no installed variant.
    if (!name) {
        return "a removed app";
    }
    return quotedFolderName(*name, std::nullopt) + (isInstalled(owner) ? " (installed app)" : " (removed app)");
}

// The lead brings its own colon and space, and the closing period is left to the caller, which may
// add a further sentence.
std::string totalLine(std::string_view lead, const FootprintTotal& total) {
    return std::string(lead) + sizeWords(total.sizeBytes()) + " in " + countWords(total.folderCount(), "folder");
}

// Absence is kept as an empty optional so that each form can show it in its own way: the document
// leaves the date out and the table prints a dash.
std::optional<std::string> lastActivityDay(const FootprintOwner& owner) {
    return owner.lastActivityAt() ? std::optional(dayText(*owner.lastActivityAt())) : std::nullopt;
}

} // namespace

// `related_` is built from the member `catalog_`, because the parameter has been moved from by
// then. Members are initialized in declaration order, so `catalog_` must stay declared before
// `related_`.
AppFootprintHandler::AppFootprintHandler(Reader reader, AppName appName, AgentAbilitiesCore::CleanupToolNames toolNames,
                                         AgentAbilitiesCore::CapabilityCatalog catalog, bool showsTable,
                                         AgentAbilitiesCore::ToolHost host, Clock now)
    : reader_(std::move(reader)), appName_(std::move(appName)), toolNames_(std::move(toolNames)),
      catalog_(std::move(catalog)), related_(std::make_shared<const RelatedCapabilities>(catalog_)),
      showsTable_(showsTable), host_(host), now_(std::move(now)) {}

const AgentAbilitiesCore::CapabilityID& AppFootprintHandler::id() const {
    return AgentAbilitiesCore::CapabilityID::getAppFootprint;
}

AppFootprintHandler::AppNames AppFootprintHandler::names(const AppFootprint& footprint, const AppName& appName) {
    AppNames names;
    // Remembers each bundle identifier that was asked for, including those without a result. The
    // name map alone couldn't tell a failed lookup from one not yet made, so an app listed twice
    // without a name would be looked up twice.
    std::unordered_set<std::string> asked;
    for (const FootprintOwner& owner : footprint.owners()) {
        const auto* installed = std::get_if<Kind::InstalledApp>(&owner.kind().value());
        if (installed == nullptr || !asked.insert(installed->bundleID).second) {
            continue;
        }
        // A name has to pass two steps, the lookup and the conversion to a single line of limited
        // length. Failing either leaves no entry, which is what triggers the identifier fallback
        // in `ownerName`.
        if (const auto name = appName(installed->bundleID)) {
            if (auto line = AgentAbilitiesCore::NameText::line(*name, AgentAbilitiesCore::NameText::maxLength)) {
                names.emplace(installed->bundleID, std::move(*line));
            }
        }
    }
    return names;
}

// The arguments are ignored, so the answer depends on the index, the clock and the handler's own
// settings.
CapabilityResult AppFootprintHandler::handle(const AgentAbilitiesCore::CapabilityInvocation& /*invocation*/,
                                             const AgentAbilitiesCore::CapabilityArguments& /*arguments*/,
                                             const Progress& /*progress*/) const {
    // The work below dereferences `reader_` without testing it again, so this check has to come
    // first.
    if (!reader_) {
        return CapabilityResult::failure(CapabilityFailure::unavailable(
            std::string(AgentAbilitiesCore::FolderTool::Texts::cannotAnswerHere), false));
    }
    // Read once before the work starts, so the activity window ends at the time of the request
    // even if the work begins later.
    const Platform::Foundation::Date now = now_();

    using Work = std::pair<AppFootprint, AppNames>;
    // Declared outside the `try` so that the result outlives it. The catch returns, so the value
    // is set wherever it is dereferenced below.
    std::optional<Work> work;
    try {
        // The closure holds copies of the reader and the name lookup and does not capture `this`,
        // which is possible because `names` is static. Name lookups run inside the same work as
        // the overview, so a slow one delays that work and not the rendering.
        work = offThePool([reader = *reader_, now, appName = appName_] {
            AppFootprint footprint = AppFootprintFinder::find(reader->overview(activityDays, now));
            AppNames found = names(footprint, appName);
            return Work{std::move(footprint), std::move(found)};
        });
    } catch (...) {
        // Covers a failure in reading the overview, finding the owners or looking up names. The
        // caller gets a general internal error without the cause.
        return CapabilityResult::failure(CapabilityFailure::internalError());
    }
    return answer(work->first, work->second);
}

CapabilityResult AppFootprintHandler::answer(const AppFootprint& footprint, const AppNames& names) const {
    // The display is attached under the same flag that makes `text` open with its table notice;
    // the two must change together, or the text would announce a table that isn't there.
    return CapabilityResult::success(AgentAbilitiesCore::CapabilityPayload(AgentAbilitiesCore::AppFootprintToolOutput{
        .text = text(footprint, names),
        .structured = document(footprint, names),
        .display = showsTable_ ? std::optional(table(footprint, names)) : std::nullopt}));
}

std::string AppFootprintHandler::text(const AppFootprint& footprint, const AppNames& names) const {
    std::vector<std::string> out;
    // Besides one line per owner, at most nine others are added, so 10 spare places avoid a
    // reallocation.
    out.reserve(footprint.owners().size() + 10);
    if (showsTable_) {
        out.push_back(AgentAbilitiesCore::GetAppFootprintTool::Texts::tableNotice());
    }
    out.emplace_back("Only the apps Sparrowick is sure of are listed; macOS and the folders whose owner is not sure "
                     "are one total each. The sizes are of the folders in the home folder, not of the apps "
                     "themselves.");
    out.push_back("Covered: " + sizeWords(footprint.coveredSizeBytes()) + ".");
    // An empty note is skipped, as it would otherwise leave a blank line in the answer.
    if (auto note = uncountedNote(footprint.uncountedSizeBytes()); !note.empty()) {
        out.push_back(std::move(note));
    }
    out.emplace_back("This covers the home folder only: no cloud folders, Mail or Messages.");
    if (footprint.owners().empty()) {
        out.emplace_back("Apps Sparrowick is sure of: none.");
    } else {
        // Starts from the unlisted owners' size so that it matches the count below, which also
        // includes them. Two listed apps of 300 and 200 MB plus three others totalling 50 MB are
        // announced as 5 apps and 550 MB.
        std::int64_t size = footprint.otherOwnerSizeBytes();
        for (const FootprintOwner& owner : footprint.owners()) {
            size += owner.sizeBytes();
        }
        out.push_back(
            "Apps Sparrowick is sure of: " +
            countWords(static_cast<std::int64_t>(footprint.owners().size()) + footprint.otherOwnerCount(), "app") +
            ", " + sizeWords(size) + " in all. The largest first:");
        // Numbering starts at 1 and follows the footprint's own order. Nothing is sorted here, so
        // the words "The largest first" hold only as long as the finder delivers the owners that
        // way.
        std::size_t position = 0;
        std::vector<std::string> folders;
        for (const FootprintOwner& owner : footprint.owners()) {
            std::string line = std::to_string(++position) + ". " + label(owner, names) + ": " +
                               sizeWords(owner.sizeBytes()) + " in " + countWords(owner.folderCount(), "folder") + "; ";
            line += owner.lastActivityAt() ? "last activity " + dayText(*owner.lastActivityAt())
                                           : std::string("no activity seen");
            // The vector is reused between owners; without clearing it, an owner would also list
            // the folders of those before it.
            folders.clear();
            for (const FootprintFolder& folder : owner.largestFolders()) {
                // An entry runs name, folder ID in parentheses, size, then the kind if there is
                // one. The ID is given in the text and the document, but the table leaves it out.
                std::string entry = quotedFolderName(folder.name(), folder.parentName()) + " (" + folder.folderID() +
                                    ") " + sizeWords(folder.sizeBytes());
                if (folder.kind()) {
                    entry += " (" + *folder.kind() + ")";
                }
                folders.push_back(std::move(entry));
            }
            line += ". Largest folders: " + joined(folders, ", ") + ".";
            // Appended directly after the period, so any separating space has to come from the
            // sentence itself.
            line += relatedSentence(owner.relatedTools(), toolNames_, *related_, host_);
            out.push_back(std::move(line));
        }
    }
    // Stands outside the branch above, so it depends on the unlisted count alone. These apps are
    // already part of the total in the heading line and must not be added to it again.
    if (footprint.otherOwnerCount() > 0) {
        out.push_back("The rest: " + countWords(footprint.otherOwnerCount(), "app") + ", " +
                      sizeWords(footprint.otherOwnerSizeBytes()) + ".");
    }
    // This total and the next are written even when they are zero, unlike the line for the
    // remaining apps.
    out.push_back(totalLine("macOS: ", footprint.macOS()) + ". No scan fits these folders.");
    out.push_back(totalLine("Owner not sure: ", footprint.ownerNotSure()) + ".");
    return lines(out);
}

// Carries sizes as plain byte counts where the text and table use words, and keeps missing values
// absent instead of replacing them with a phrase.
Document AppFootprintHandler::document(const AppFootprint& footprint, const AppNames& names) const {
    Document document;
    document.coveredSizeBytes = footprint.coveredSizeBytes();
    document.uncountedSizeBytes = footprint.uncountedSizeBytes();
    document.owners.reserve(footprint.owners().size());
    for (const FootprintOwner& owner : footprint.owners()) {
        // The pointer decides both the kind and the bundle identifier: null means a removed app,
        // which gets no identifier.
        const auto* installed = std::get_if<Kind::InstalledApp>(&owner.kind().value());
        // Designated initializers must follow the order in which the fields are declared, so
        // reordering `Document::Owner` means reordering this too. A removed app without a name
        // keeps an empty `name` here, while the text and table say "a removed app".
        Document::Owner entry{.kind = installed ? Document::Owner::Kind::app : Document::Owner::Kind::removedApp,
                              .name = ownerName(owner, names),
                              .bundleID = installed ? std::optional(installed->bundleID) : std::nullopt,
                              .sizeBytes = owner.sizeBytes(),
                              .folderCount = owner.folderCount(),
                              .lastActivityDate = lastActivityDay(owner),
                              .related = documentRelated(owner.relatedTools(), *related_)};
        entry.folders.reserve(owner.largestFolders().size());
        for (const FootprintFolder& folder : owner.largestFolders()) {
            entry.folders.push_back({.folderID = folder.folderID(),
                                     .name = folder.name(),
                                     .parentName = folder.parentName(),
                                     .sizeBytes = folder.sizeBytes(),
                                     .kind = folder.kind()});
        }
        document.owners.push_back(std::move(entry));
    }
    // `count` is a number of apps here but a number of folders in the two totals below, although
    // all three share one type.
    document.otherOwners =
        Folders::Total{.count = footprint.otherOwnerCount(), .sizeBytes = footprint.otherOwnerSizeBytes()};
    document.macos =
        Folders::Total{.count = footprint.macOS().folderCount(), .sizeBytes = footprint.macOS().sizeBytes()};
    document.ownerNotSure = Folders::Total{.count = footprint.ownerNotSure().folderCount(),
                                           .sizeBytes = footprint.ownerNotSure().sizeBytes()};
    return document;
}

std::string AppFootprintHandler::table(const AppFootprint& footprint, const AppNames& names) {
    // The array size fixes six columns for the header, the separator and the rows below; adding a
    // column means changing each of them, and the cells must keep this order.
    static const std::array<std::string, 6> header{"Owner",   "Kind",          "Size",
                                                   "Folders", "Last activity", "Largest folders"};
    static const std::array<std::string, 6> separator{"---", "---", "---", "---", "---", "---"};
    // No newline follows the last line: each later row puts one in front of itself, so the table
    // ends without a blank line.
    std::string out = tableLine(header) + "\n" + tableLine(separator);
    std::vector<std::string> folders;
    for (const FootprintOwner& owner : footprint.owners()) {
        const auto name = ownerName(owner, names);
        folders.clear();
        for (const FootprintFolder& folder : owner.largestFolders()) {
            // Names come from the disk and are escaped because a character such as "|" would
            // otherwise split the cell and shift the rest of the row.
            folders.push_back(markdownEscaped(folder.name()) +
                              (folder.parentName() ? " in " + markdownEscaped(*folder.parentName()) : std::string()));
        }
        const std::array<std::string, 6> cells{name ? markdownEscaped(*name) : std::string("a removed app"),
                                               isInstalled(owner) ? "installed app" : "removed app",
                                               sizeWords(owner.sizeBytes()),
                                               countText(owner.folderCount()),
                                               lastActivityDay(owner).value_or("-"),
                                               joined(folders, ", ")};
        out += "\n" + tableLine(cells);
    }
    // The owner cell carries the number of apps, as in "1 more app" or "4 more apps". The folders
    // cell stays a dash so that this number can't be read as a folder count.
    if (footprint.otherOwnerCount() > 0) {
        const std::array<std::string, 6> rest{countText(footprint.otherOwnerCount()) +
                                                  (footprint.otherOwnerCount() == 1 ? " more app" : " more apps"),
                                              "-",
                                              sizeWords(footprint.otherOwnerSizeBytes()),
                                              "-",
                                              "-",
                                              "-"};
        out += "\n" + tableLine(rest);
    }
    // Both totals share one row shape. Unlike the row for the remaining apps, they have a real
    // folder count; kind, last activity and largest folders don't apply to them and stay dashes.
    for (const auto& [lead, total] :
         {std::pair<const char*, const FootprintTotal&>{"macOS", footprint.macOS()},
          std::pair<const char*, const FootprintTotal&>{"Owner not sure", footprint.ownerNotSure()}}) {
        const std::array<std::string, 6> cells{lead, "-", sizeWords(total.sizeBytes()), countText(total.folderCount()),
                                               "-",  "-"};
        out += "\n" + tableLine(cells);
    }
    return out;
}

} // namespace CapabilityFront
