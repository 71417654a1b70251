/*
 * Answers a request for dormant folders in two stages. The first checks the reader and the size
 * threshold, then reads the index, picks the folders and looks up the owners' app names as one
 * piece of work off the pool. The second turns that one result into lines for the model, a
 * structured document and, if tables are on, a Markdown table, so all three describe the same
 * folders and names. The handler's members are set in the constructor and only read afterwards.
 */
#include <CapabilityFront/Folders/DormantSpaceHandler.hpp>

#include <CapabilityFront/Cleanup/SkillHostResultText.hpp>
#include <CapabilityFront/FolderIntelligenceEngine/DormantSpaceFinder.hpp>
#include <CapabilityFront/Folders/OffThePool.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/FindDormantSpaceTool.hpp>
#include <AgentAbilitiesCore/Definitions/FolderTool.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>

#include <array>
#include <unordered_set>
#include <utility>
#include <vector>

namespace CapabilityFront {

using AgentAbilitiesCore::CapabilityFailure;
using AgentAbilitiesCore::CapabilityResult;
using Document = AgentAbilitiesCore::ResultSchemaV2::DormantSpace;
using Folders = AgentAbilitiesCore::ResultSchemaV2::Folders;
using namespace FolderTexts;
using namespace OverviewAnswerTexts;

namespace {

// Megabytes are decimal here: a minimum of 250 becomes 250,000,000 bytes, not 262,144,000.
constexpr std::int64_t bytesPerMB = 1'000'000;

// Only exactly one takes the singular, so 0 gives the plural form.
std::string folderNumber(std::int64_t count) {
    return count == 1 ? std::string("1 folder") : countText(count) + " folders";
}

} // namespace

// The related capabilities are built from the member catalog_, because the parameter has been
// moved from by then. This relies on catalog_ being declared before related_ in the class: members
// are initialised in declaration order, whatever the order written here.
DormantSpaceHandler::DormantSpaceHandler(Reader reader, AppName appName, AgentAbilitiesCore::CleanupToolNames toolNames,
                                         AgentAbilitiesCore::CapabilityCatalog catalog, bool showsTable,
                                         AgentAbilitiesCore::ToolHost host, Clock now)
    : reader_(std::move(reader)), appName_(std::move(appName)), toolNames_(std::move(toolNames)),
      catalog_(std::move(catalog)), related_(std::make_shared<const RelatedCapabilities>(catalog_)),
      showsTable_(showsTable), host_(host), now_(std::move(now)) {}

const AgentAbilitiesCore::CapabilityID& DormantSpaceHandler::id() const {
    return AgentAbilitiesCore::CapabilityID::findDormantSpace;
}

// The static is built on the first call, which C++ makes safe for concurrent callers, and the
// returned reference stays valid while the program runs. The day counts come from the finder's own
// constants, so the wording follows them when they change.
const std::string& DormantSpaceHandler::rulePhrase() {
    // The cast prints whole days; std::to_string on a floating-point value would append six
    // decimals.
    static const std::string phrase = "no activity in the last " + std::to_string(DormantSpaceFinder::activityDays) +
                                      " days and no file changed for " +
                                      std::to_string(static_cast<int>(DormantSpaceFinder::quietFileDays)) +
                                      " days or more";
    return phrase;
}

// Shared by the text and the table so both word the note alike. A folder without a record gets no
// note at all, which keeps it apart from one with a record of 0 dormant subfolders.
std::optional<std::string>
DormantSpaceHandler::subfoldersNote(const std::optional<DormantFolder::Subfolders>& subfolders) {
    if (!subfolders) {
        return std::nullopt;
    }
    return countText(subfolders->dormant()) + " of " + countText(subfolders->total()) + " subfolders untouched";
}

// Fails in a fixed order: no reader, then an overflowing size, then work that threw. Rendering
// starts only once the work has produced a value.
CapabilityResult DormantSpaceHandler::handle(const AgentAbilitiesCore::CapabilityInvocation& /*invocation*/,
                                             const AgentAbilitiesCore::CapabilityArguments& arguments,
                                             const Progress& /*progress*/) const {
    using AgentAbilitiesCore::SparrowickCapabilityCatalog::defaultMinSizeMB;
    using AgentAbilitiesCore::SparrowickCapabilityCatalog::parameterMinSizeMB;
    // This must come before the work below, which dereferences reader_; doing that while it holds
    // an error is undefined behaviour. The caller gets a fixed sentence, not the stored reason.
    if (!reader_) {
        return CapabilityResult::failure(CapabilityFailure::unavailable(
            std::string(AgentAbilitiesCore::FolderTool::Texts::cannotAnswerHere), false));
    }
    // The schema bounds the argument; a caller that skips the check must not make the byte count overflow.
    std::int64_t minimumSizeBytes = 0;
    // The builtin returns true when the product does not fit. An absent argument takes the default
    // size first. With 64 bits, 500 passes as 500,000,000 bytes, while anything above
    // 9,223,372,036,854 MB fails here.
    if (__builtin_mul_overflow(arguments.integer(parameterMinSizeMB).value_or(defaultMinSizeMB), bytesPerMB,
                               &minimumSizeBytes)) {
        return CapabilityResult::failure(
            CapabilityFailure::invalidInput(std::string(parameterMinSizeMB), "must be between 1 and 1000000"));
    }
    // The clock is read once, so the activity window and the quiet time of each folder are
    // measured from the same moment.
    const Platform::Foundation::Date now = now_();

    using Work = std::pair<DormantSpace, AppNames>;
    // The optional lets the result outlive the try block without a placeholder value being built
    // first.
    std::optional<Work> work;
    try {
        // The work captures copies and not the handler itself; the copied shared pointer keeps the
        // reader alive while the work runs.
        work = offThePool([reader = *reader_, minimumSizeBytes, now, appName = appName_] {
            DormantSpace space = DormantSpaceFinder::find(reader->overview(DormantSpaceFinder::activityDays, now),
                                                          minimumSizeBytes, now);
            // Being a set, this holds an app that owns several folders just once, so its name is
            // looked up for the whole answer in one go.
            std::unordered_set<std::string> bundleIDs;
            for (const DormantFolder& folder : space.folders()) {
                collect(bundleIDs, folder.owner());
            }
            AppNames names = lookedUp(bundleIDs, appName);
            return Work{std::move(space), std::move(names)};
        });
    } catch (...) {
        // Whatever the index read, the finder or the name lookup throws ends here as one internal
        // error without detail.
        return CapabilityResult::failure(CapabilityFailure::internalError());
    }
    // The catch above has returned on failure, so work holds a value at this point.
    return answer(work->first, minimumSizeBytes, work->second);
}

CapabilityResult DormantSpaceHandler::answer(const DormantSpace& space, std::int64_t minimumSizeBytes,
                                             const AppNames& names) const {
    // The display is absent in two cases: tables are off, or table() had no folder to list.
    return CapabilityResult::success(AgentAbilitiesCore::CapabilityPayload(
        AgentAbilitiesCore::DormantSpaceToolOutput{.text = text(space, minimumSizeBytes, names),
                                                   .structured = document(space, minimumSizeBytes, names),
                                                   .display = showsTable_ ? table(space, names) : std::nullopt}));
}

std::string DormantSpaceHandler::text(const DormantSpace& space, std::int64_t minimumSizeBytes,
                                      const AppNames& names) const {
    std::vector<std::string> out;
    // Six is the most lines that can surround the folder list: table notice, covered size,
    // uncounted note, scope, headline and the rest.
    out.reserve(space.folders().size() + 6);
    if (showsTable_) {
        out.push_back(AgentAbilitiesCore::FindDormantSpaceTool::Texts::tableNotice());
    }
    out.push_back("Covered: " + sizeWords(space.coveredSizeBytes()) + ".");
    // An empty note means there is nothing to say about uncounted space, and no blank line is
    // added for it.
    if (auto note = uncountedNote(space.uncountedSizeBytes()); !note.empty()) {
        out.push_back(std::move(note));
    }
    out.emplace_back("This covers the home folder only: no cloud folders, Mail or Messages. Folders in cloud storage "
                     "are never listed as dormant.");
    std::string headline = "Dormant folders of " + sizeWords(minimumSizeBytes) + " or more (" + rulePhrase() + "): ";
    // With nothing found the headline itself ends in "none." and the answer stops there, without a
    // list or a line for the rest.
    if (space.totalCount() < 1) {
        out.push_back(headline + "none.");
        return lines(out);
    }
    out.push_back(headline + folderNumber(space.totalCount()) + ", " + sizeWords(space.totalSizeBytes()) +
                  " in all. The largest first:");
    std::size_t position = 0;
    // One vector serves all folders; clearing it in the loop drops the previous folder's parts but
    // keeps the storage.
    std::vector<std::string> parts;
    for (const DormantFolder& folder : space.folders()) {
        parts.clear();
        // The position is raised before it is printed, so the list starts at 1. The parts that
        // follow are added only when the folder has them, which keeps empty entries out of the
        // joined line.
        parts.push_back(std::to_string(++position) + ". " + quotedFolderName(folder.name(), folder.parentName()) +
                        " (" + folder.folderID() + "): " + sizeWords(folder.sizeBytes()) + " in " +
                        countText(folder.fileCount()) + (folder.fileCount() == 1 ? " file" : " files"));
        parts.push_back("quiet for " + folder.quietWords());
        if (auto note = subfoldersNote(folder.subfolders())) {
            parts.push_back(std::move(*note));
        }
        if (folder.kind()) {
            parts.push_back("kind: " + *folder.kind());
        }
        if (folder.owner()) {
            parts.push_back("owner: " + ownerWords(*folder.owner(), names));
        }
        parts.push_back("confidence: " + std::string(confidenceWords(folder.confidence())));
        // The related sentence is appended directly after the full stop, with no separator added
        // here.
        out.push_back(joined(parts, "; ") + "." + relatedSentence(folder.relatedTools(), toolNames_, *related_, host_));
    }
    if (space.otherCount() >= 1) {
        out.push_back("The rest: " + folderNumber(space.otherCount()) + ", " + sizeWords(space.otherSizeBytes()) + ".");
    }
    return lines(out);
}

// Carries the figures as raw bytes, counts and days where the text has them in words; only the
// quiet time is given both ways.
Document DormantSpaceHandler::document(const DormantSpace& space, std::int64_t minimumSizeBytes,
                                       const AppNames& names) const {
    Document document;
    document.minSizeBytes = minimumSizeBytes;
    document.coveredSizeBytes = space.coveredSizeBytes();
    document.uncountedSizeBytes = space.uncountedSizeBytes();
    // Without a known observation span the field keeps its default, so a reader of the document is
    // not given a made-up number.
    if (space.observedDays()) {
        document.observedDays = *space.observedDays();
    }
    document.total = Folders::Total{.count = space.totalCount(), .sizeBytes = space.totalSizeBytes()};
    document.folders.reserve(space.folders().size());
    for (const DormantFolder& folder : space.folders()) {
        // Designated initialisers have to follow the declaration order of the fields, so a new
        // field goes in at its declared place.
        Document::Folder entry{.folderID = folder.folderID(),
                               .name = folder.name(),
                               .parentName = folder.parentName(),
                               .sizeBytes = folder.sizeBytes(),
                               .fileCount = folder.fileCount(),
                               .quietDays = folder.quietDays(),
                               .quiet = folder.quietWords(),
                               .kind = folder.kind(),
                               .owner = documentOwner(folder.owner(), names),
                               .confidence = documentConfidence(folder.confidence()),
                               .related = documentRelated(folder.relatedTools(), *related_)};
        if (const auto& subfolders = folder.subfolders()) {
            entry.subfolders =
                Document::Folder::Subfolders{.dormant = subfolders->dormant(), .total = subfolders->total()};
        }
        document.folders.push_back(std::move(entry));
    }
    // Set even when the count is 0, whereas the text and the table leave the rest out in that
    // case.
    document.otherFolders = Folders::Total{.count = space.otherCount(), .sizeBytes = space.otherSizeBytes()};
    return document;
}

std::optional<std::string> DormantSpaceHandler::table(const DormantSpace& space, const AppNames& names) const {
    if (space.folders().empty()) {
        return std::nullopt;
    }
    // The header, the separator and each row are arrays of five, so a column added to one has to
    // be added to all of them. The dashes are what makes Markdown read the lines as a table.
    static const std::array<std::string, 5> header{"Folder", "Size", "Quiet for", "Owner", "Confidence"};
    static const std::array<std::string, 5> separator{"---", "---", "---", "---", "---"};
    std::string out = tableLine(header) + "\n" + tableLine(separator);
    for (const DormantFolder& folder : space.folders()) {
        // Folder names can hold characters that mean something in Markdown, such as a vertical bar
        // that would end the cell. The name and the parent are escaped separately, before the
        // fixed words are put around them.
        std::string name = markdownEscaped(folder.name());
        if (folder.parentName()) {
            name += " in " + markdownEscaped(*folder.parentName());
        }
        if (auto note = subfoldersNote(folder.subfolders())) {
            name += " (" + *note + ")";
        }
        // The cells follow the header's order. A folder without an owner still needs a fourth
        // cell, or the confidence would slide into the owner column.
        const std::array<std::string, 5> cells{std::move(name), sizeWords(folder.sizeBytes()), folder.quietWords(),
                                               folder.owner() ? ownerWords(*folder.owner(), names)
                                                              : std::string("none named"),
                                               std::string(confidenceWords(folder.confidence()))};
        out += "\n" + tableLine(cells);
    }
    // The closing row has figures for the first two columns only; dashes fill the others to keep
    // five cells.
    if (space.otherCount() >= 1) {
        const std::array<std::string, 5> rest{countText(space.otherCount()) + " more",
                                              sizeWords(space.otherSizeBytes()), "-", "-", "-"};
        out += "\n" + tableLine(rest);
    }
    return out;
}

} // namespace CapabilityFront
