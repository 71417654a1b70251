/*
 * Answers a request for descriptions of folders by turning index answers into rows and rendering
 * each row as a text line, a document entry and, when tables are on and there are several rows,
 * table cells. handle checks the reader and arguments, fetches answers and app names off the
 * calling pool, may stop with a permission request, then builds rows for answer. line,
 * documentEntry and tableCells each branch on the same four row kinds, so a new kind has to be
 * handled in all three. They share no changing state: a row carries its own data, and the
 * handler's members are only read.
 */
#include <CapabilityFront/Folders/DescribeFoldersHandler.hpp>

#include <CapabilityFront/Cleanup/ChatFailure.hpp>
#include <CapabilityFront/Cleanup/SkillHostResultText.hpp>
#include <CapabilityFront/FolderIntelligenceEngine/FolderDescriber.hpp>
#include <CapabilityFront/Folders/FolderTexts.hpp>
#include <CapabilityFront/Folders/OffThePool.hpp>

#include <AgentAbilitiesCore/Definitions/DescribeFoldersTool.hpp>
#include <AgentAbilitiesCore/Definitions/FolderTool.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>

#include <algorithm>
#include <set>
#include <unordered_map>
#include <utility>

namespace CapabilityFront {

using AgentAbilitiesCore::CapabilityFailure;
using AgentAbilitiesCore::CapabilityResult;
using Document = AgentAbilitiesCore::ResultSchemaV2::Folders;
using FolderInsightServiceAPI::FolderAnswer;
using FolderInsightServiceAPI::NotCoveredReason;
using namespace FolderTexts;

namespace {

using AppNames = std::unordered_map<std::string, std::string>;

// Turns a 0-based request position into the number people read, so position 0 gives "1" and
// position 2 gives "3". The document keeps the 0-based position as referenceIndex instead.
std::string rowNumber(std::ptrdiff_t position) {
    return std::to_string(position + 1);
}

// The case for unsure leaves the switch and meets the final return, which also covers any value
// outside the named ones. With no default label, a compiler that warns about unhandled enumerators
// can point out a newly added one.
std::string_view confidenceWords(Confidence confidence) {
    switch (confidence) {
    case Confidence::sure:
        return "sure";
    case Confidence::fairlySure:
        return "fairly sure";
    case Confidence::unsure:
        break;
    }
    return "unsure";
}

// Zero and one have wording of their own; from 2 upwards, and for a negative count, the number
// goes through countText and takes the plural.
std::string subfolderWords(std::ptrdiff_t count) {
    if (count == 0) {
        return "no subfolders";
    }
    if (count == 1) {
        return "1 subfolder";
    }
    return countText(count) + " subfolders";
}

// Only exactly 1 takes the singular "file"; 0 takes the plural. The pair is joined here so that
// described folders and quick looks open their facts in the same form.
std::string sizeAndFiles(std::int64_t size, std::ptrdiff_t files) {
    return sizeWords(size) + " in " + countText(files) + (files == 1 ? " file" : " files");
}

// Gives a clause without a capital or full stop, because line() puts it after "not covered, " and
// adds the stop, while tableCells() puts it after "not covered: ". The two not-indexed reasons
// share the closing sentence, so the text does not tell them apart; the document still does,
// through its own reason value.
std::string_view reasonText(NotCoveredReason reason) {
    switch (reason) {
    case NotCoveredReason::outsideHome:
        return "it is outside the home folder";
    case NotCoveredReason::tooBroad:
        return "it is the home folder itself, too broad to describe";
    case NotCoveredReason::cloudFolder:
        return "it is a cloud folder";
    case NotCoveredReason::mailOrMessages:
        return "it holds Mail or Messages data";
    case NotCoveredReason::privateData:
        return "it holds private data";
    case NotCoveredReason::trash:
        return "it is in the Trash";
    case NotCoveredReason::needsFullDiskAccess:
        return "describing this folder needs Full Disk Access";
    case NotCoveredReason::notIndexedWithoutFullDiskAccess:
    case NotCoveredReason::notIndexedYet:
        break;
    }
    return "Sparrowick has no details of it";
}

// Checks the special owners first and treats whatever is left as an installed app. An app whose
// name was not found becomes "an app" rather than showing its bundle identifier. Only the app name
// is escaped, since the other answers are fixed words.
std::string ownerWords(const DescribeFoldersHandler::Row::Described& row) {
    const auto& owner = row.description.owner();
    if (!owner) {
        return "none named";
    }
    // A removed app is worded as a possibility, with a pointer to the leftovers scan, whereas the
    // document records the plain removedApp kind.
    if (std::holds_alternative<Owner::RemovedApp>(owner->value())) {
        return "may be left by a removed app; the app leftovers scan can check";
    }
    if (std::holds_alternative<Owner::MacOS>(owner->value())) {
        return "macOS";
    }
    return row.appName ? markdownEscaped(*row.appName) : "an app";
}

// Takes the first activity window as the last week, so the windows must arrive with that one in
// front. The activity must not be empty, as front() on an empty list is undefined; both callers
// test empty() before calling.
std::string lastWeekWords(const FolderDescription& description) {
    const auto& first = description.activity().front();
    return countText(first.writes()) + " writes, " + countText(first.deletes()) + " deletes";
}

// Copies the counts one by one into the document's type, where image, video and audio become
// mediaImage, mediaVideo and mediaAudio. Designated initialisers must follow the declaration order
// of the target's fields, so reordering those fields means reordering this list.
Document::FileTypes documentTypes(const FolderInsightServiceAPI::FileTypeCounts& counts) {
    return {.code = counts.code(),
            .document = counts.document(),
            .mediaImage = counts.image(),
            .mediaVideo = counts.video(),
            .mediaAudio = counts.audio(),
            .text = counts.text(),
            .compressed = counts.compressed(),
            .system = counts.system(),
            .app = counts.app(),
            .other = counts.other()};
}

// A missing date stays missing in the document; no placeholder day is written.
std::optional<std::string> documentDay(const std::optional<Platform::Foundation::Date>& date) {
    return date ? std::optional(dayText(*date)) : std::nullopt;
}

// Separates an empty folder from one whose types could not be put into words: without type words,
// 0 files gives "no files" and 12 files gives "-".
std::string insideCell(const std::optional<std::string>& typeWords, std::ptrdiff_t fileCount) {
    if (typeWords) {
        return *typeWords;
    }
    return fileCount == 0 ? "no files" : "-";
}

// Puts the separator between pieces only, never before the first or after the last. An empty list
// gives an empty string and a single piece comes back unchanged.
std::string joined(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            out += separator;
        }
        out += pieces[i];
    }
    return out;
}

} // namespace

// related_ is built from the member catalog_, not from the parameter, which has been moved from by
// then. This depends on catalog_ being declared before related_ in the class, because members are
// initialised in declaration order whatever the order written here.
DescribeFoldersHandler::DescribeFoldersHandler(Reader reader, AppName appName,
                                               AgentAbilitiesCore::CleanupToolNames toolNames,
                                               AgentAbilitiesCore::CapabilityCatalog catalog, bool showsTable,
                                               AgentAbilitiesCore::ToolHost host,
                                               std::optional<FullDiskAccess> fullDiskAccess, Clock now)
    : reader_(std::move(reader)), appName_(std::move(appName)), toolNames_(std::move(toolNames)),
      catalog_(std::move(catalog)), related_(std::make_shared<const RelatedCapabilities>(catalog_)),
      showsTable_(showsTable), host_(host), fullDiskAccess_(std::move(fullDiskAccess)), now_(std::move(now)) {}

const AgentAbilitiesCore::CapabilityID& DescribeFoldersHandler::id() const {
    return AgentAbilitiesCore::CapabilityID::describeFolders;
}

// Runs in a fixed order: reader check, argument check, index work, permission request, rows. Each
// early exit returns a failure for the whole call, while a folder that is merely unknown or not
// covered becomes a row in a successful answer.
CapabilityResult DescribeFoldersHandler::handle(const AgentAbilitiesCore::CapabilityInvocation& /*invocation*/,
                                                const AgentAbilitiesCore::CapabilityArguments& arguments,
                                                const Progress& /*progress*/) const {
    if (!reader_) {
        return CapabilityResult::failure(CapabilityFailure::unavailable(
            std::string(AgentAbilitiesCore::FolderTool::Texts::cannotAnswerHere), false));
    }
    // No value here ends the call with an invalid-input failure that names the argument, before
    // the clock is read or any index work starts.
    const auto folders = arguments.strings("folders");
    if (!folders) {
        return CapabilityResult::failure(
            CapabilityFailure::invalidInput("folders", "Pass the folders as a list of strings."));
    }
    // Only an explicit true asks for children; a missing value counts as false.
    const bool includeChildren = arguments.boolean("include_children") == true;
    // Read once, so the index query and every description built below measure ages from the same
    // moment, even if the query takes long.
    const Platform::Foundation::Date now = now_();

    using Work = std::pair<std::vector<FolderAnswer>, AppNames>;
    std::optional<Work> work;
    try {
        // The work captures its own copies of the reader pointer, the requests and the name
        // lookup, so it does not refer to the handler or the arguments. Name lookups run in here
        // together with the index query, since both call code supplied from outside.
        work = offThePool([reader = *reader_, requests = *folders, includeChildren, now, appName = appName_] {
            Work done{reader->answers(requests, includeChildren, now), {}};
            // A set, so an app that owns several requested folders is looked up once. With owners
            // A, B and A, appName is called twice.
            std::set<std::string> bundleIDs;
            for (const FolderAnswer& answer : done.first) {
                // Only full facts can name an owning app; quick looks, refusals and missing
                // folders add nothing here.
                if (const auto* facts = std::get_if<FolderInsightServiceAPI::FolderFacts>(&answer.value());
                    facts && facts->owner()) {
                    if (const auto* app = std::get_if<FolderInsightServiceAPI::FolderPrediction::Owner::App>(
                            &facts->owner()->value())) {
                        bundleIDs.insert(app->bundleID);
                    }
                }
            }
            for (const std::string& bundleID : bundleIDs) {
                // A bundle identifier without a name is left out of the map. The row then has no
                // appName, the text says "an app" and the document's owner has no name.
                if (auto name = appName(bundleID)) {
                    done.second.emplace(bundleID, std::move(*name));
                }
            }
            return done;
        });
    } catch (...) {
        // Any exception from the query or a name lookup ends as an internal error, and its details
        // are not passed on. Because this branch returns, work is sure to hold a value when it is
        // dereferenced below.
        return CapabilityResult::failure(CapabilityFailure::internalError());
    }
    const auto& [answers, appNames] = *work;

    // Runs after the query because only the answers show whether a folder was held back for lack
    // of the permission. Without a FullDiskAccess value no request is made, and such folders are
    // simply reported as not covered.
    if (fullDiskAccess_ && !fullDiskAccess_->granted()) {
        const auto asked = arguments.strings("permissions_asked").value_or(std::vector<std::string>{});
        const auto fullDiskAccessName =
            std::string(AgentAbilitiesCore::ResultSchemaV2::PermissionNotice::fullDiskAccessName);
        // The caller lists in permissions_asked what it has already asked for. Once Full Disk
        // Access is listed, the request is not repeated and the call goes on to a normal answer,
        // with the held-back folders as not-covered rows. Without this test a user who declined
        // would get the same request on each retry.
        if (std::ranges::find(asked, fullDiskAccessName) == asked.end()) {
            std::vector<std::string> categories;
            // Answer i is taken to belong to request i. The smaller of the two sizes keeps the
            // index within both lists if their lengths differ.
            const std::size_t pairs = std::min(answers.size(), folders->size());
            for (std::size_t i = 0; i < pairs; ++i) {
                const auto* reason = std::get_if<NotCoveredReason>(&answers[i].value());
                if (reason && *reason == NotCoveredReason::needsFullDiskAccess) {
                    std::string_view path = (*folders)[i];
                    // The last path component, as the platform takes it: trailing slashes do not count.
                    while (path.size() > 1 && path.back() == '/') {
                        path.remove_suffix(1);
                    }
                    // The category shown is the last component: "/a/Mail/" loses its trailing
                    // slash, the last slash is then at index 2, and substr(3) gives "Mail". A
                    // request without a slash is used whole, and "/" stays "/", as cutting after
                    // its slash would leave an empty name.
                    const auto slash = path.rfind('/');
                    categories.emplace_back(
                        slash == std::string_view::npos || path.size() == 1 ? path : path.substr(slash + 1));
                }
            }
            // One held-back folder is enough to replace the whole answer with the permission
            // request, even if other folders were described. With none, the missing permission
            // does not matter to this call and the rows are built as usual.
            if (!categories.empty()) {
                return CapabilityResult::failure(ChatFailure::permissionRequired({{
                    .name = fullDiskAccessName,
                    .app = fullDiskAccess_->app,
                    .categories = std::move(categories),
                    .loss = AgentAbilitiesCore::ResultSchemaV2::PermissionNotice::Loss::nothingFound,
                }}));
            }
        }
    }

    std::vector<Row> rows;
    rows.reserve(answers.size());
    // Rows keep the order of the answers, and the index becomes the row's position. That position
    // is what "Folder 3" in the text and referenceIndex 2 in the document come from, so answers
    // must not be sorted or filtered before this loop.
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const auto position = static_cast<std::ptrdiff_t>(i);
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                // The visitor receives a const reference, so the type is decayed first; otherwise
                // none of the is_same tests would match and every answer would fall through to
                // NotFound.
                if constexpr (std::is_same_v<T, FolderInsightServiceAPI::FolderFacts>) {
                    FolderDescription description = FolderDescriber::describe(value, now);
                    std::optional<std::string> name;
                    if (const auto& owner = description.owner()) {
                        // Only an installed-app owner gets a name here; macOS and removed apps are
                        // worded later from the owner kind alone.
                        if (const auto* app = std::get_if<Owner::App>(&owner->value())) {
                            if (const auto found = appNames.find(app->bundleID); found != appNames.end()) {
                                name = found->second;
                            }
                        }
                    }
                    rows.push_back({Row::Described{position, std::move(description), std::move(name)}});
                } else if constexpr (std::is_same_v<T, FolderInsightServiceAPI::FolderQuickLook>) {
                    rows.push_back({Row::QuickLook{position, value}});
                } else if constexpr (std::is_same_v<T, NotCoveredReason>) {
                    rows.push_back({Row::NotCovered{position, value}});
                } else {
                    // Catches whatever alternative is not named above, so a new kind of answer
                    // would compile and be reported as not found until it gets its own branch.
                    rows.push_back({Row::NotFound{position}});
                }
            },
            answers[i].value());
    }
    return answer(rows);
}

// Builds text and document in one pass over the rows, so line i and document entry i describe the
// same folder. The notice, when there is one, comes before the row lines.
CapabilityResult DescribeFoldersHandler::answer(const std::vector<Row>& rows) const {
    std::vector<std::string> lines;
    lines.reserve(rows.size() + 1);
    if (showsTable_) {
        if (rows.size() != 1) {
            // A single row gets the one-folder notice only if it has something to show; one that
            // is not found or not covered gets no notice.
            lines.push_back(AgentAbilitiesCore::DescribeFoldersTool::Texts::tableNotice());
        } else if (std::holds_alternative<Row::Described>(rows.front().value) ||
                   std::holds_alternative<Row::QuickLook>(rows.front().value)) {
            lines.emplace_back(AgentAbilitiesCore::DescribeFoldersTool::Texts::oneFolderNotice);
        }
    }
    Document document;
    document.folders.reserve(rows.size());
    for (const Row& row : rows) {
        lines.push_back(line(row));
        document.folders.push_back(documentEntry(row));
    }
    std::optional<std::string> display;
    // A display is set only for two or more rows. A single folder is answered by text and document
    // alone, even with tables on.
    if (showsTable_ && rows.size() > 1) {
        // The columns must stay in the order tableCells() returns them. The array length of 7 ties
        // header, separator and cells together by type, but nothing checks the order.
        static const std::array<std::string, 7> header{"Folder",    "Kind",      "Size", "Inside",
                                                       "Last week", "Quiet for", "Owner"};
        static const std::array<std::string, 7> separator{"---", "---", "---", "---", "---", "---", "---"};
        std::string table = tableLine(header) + "\n" + tableLine(separator);
        for (const Row& row : rows) {
            table += "\n";
            table += tableLine(tableCells(row));
        }
        display = std::move(table);
    }
    return CapabilityResult::success(AgentAbilitiesCore::CapabilityPayload(AgentAbilitiesCore::FoldersToolOutput{
        .text = joined(lines, "\n"), .structured = std::move(document), .display = std::move(display)}));
}

// The four kinds are tested in turn, each early branch returning, so the std::get further down can
// only meet a Described row. Names and free wording go through quotedFolderName or markdownEscaped
// here, while documentEntry() stores them as they are.
std::string DescribeFoldersHandler::line(const Row& row) const {
    if (const auto* notFound = std::get_if<Row::NotFound>(&row.value)) {
        return "Folder " + rowNumber(notFound->position) +
               ": not found. It is not a folder id, a standard folder's name or a path Sparrowick knows.";
    }
    if (const auto* notCovered = std::get_if<Row::NotCovered>(&row.value)) {
        return "Folder " + rowNumber(notCovered->position) + ": not covered, " +
               std::string(reasonText(notCovered->reason)) + ".";
    }
    if (const auto* quick = std::get_if<Row::QuickLook>(&row.value)) {
        const auto& look = quick->look;
        std::vector<std::string> pieces{sizeAndFiles(look.totalSizeBytes(), look.fileCount())};
        // Type words and date words are optional and are skipped when absent, which is why the
        // pieces are collected first and joined afterwards: no doubled comma can appear.
        if (auto words = FolderDescriber::typeWords(look.fileTypes())) {
            pieces.push_back(std::move(*words));
        }
        if (auto words =
                FolderDescriber::contentDateWords(look.oldestFileModifiedAt(), look.newestFileModifiedAt(), now_())) {
            pieces.push_back(std::move(*words));
        }
        pieces.push_back(subfolderWords(look.subfolderCount()));
        return quotedFolderName(look.displayName(), std::nullopt) + ": a quick look on disk: " + joined(pieces, ", ") +
               (look.isPartial() ? " (partial: stopped early)" : "") + ".";
    }
    const auto& described = std::get<Row::Described>(row.value);
    const FolderDescription& folder = described.description;
    std::vector<std::string> facts{sizeAndFiles(folder.sizeBytes(), folder.fileCount())};
    if (folder.typeWords()) {
        facts.push_back(*folder.typeWords());
    }
    if (folder.contentDateWords()) {
        facts.push_back(*folder.contentDateWords());
    }
    facts.push_back(subfolderWords(folder.subfolderCount()));
    std::string out = quotedFolderName(folder.name(), std::nullopt) + " (" + folder.folderID() +
                      "): " + markdownEscaped(folder.kind().value_or("a folder")) + ", " + joined(facts, ", ");
    out += "; ";
    out += folder.activity().empty() ? std::string("no activity recorded") : "last week " + lastWeekWords(folder);
    out += "; ";
    // Each branch supplies a full clause to follow the "; " already written. Confidence is
    // mentioned only with an actual span, since the other two claims make no estimate to be sure
    // of.
    std::visit(
        [&](const auto& quiet) {
            using T = std::decay_t<decltype(quiet)>;
            if constexpr (std::is_same_v<T, QuietClaim::TooEarly>) {
                out += "too early to tell how long it stays quiet";
            } else if constexpr (std::is_same_v<T, QuietClaim::Unknown>) {
                out += "no estimate of how long it stays quiet";
            } else {
                out += "expected to stay quiet " + markdownEscaped(quiet.span) + " (" +
                       std::string(confidenceWords(folder.confidence())) + ")";
            }
        },
        folder.quiet().value());
    out += "; owner: " + ownerWords(described) + ".";
    // An empty list leaves out the whole "Largest parts" sentence instead of printing a bare
    // heading.
    if (!folder.largestParts().empty()) {
        std::vector<std::string> parts;
        for (const auto& part : folder.largestParts()) {
            parts.push_back(quotedFolderName(part.name(), part.parentName()) + " (" + part.folderID() + ") " +
                            sizeWords(part.sizeBytes()));
        }
        out += " Largest parts: " + joined(parts, ", ") + ".";
    }
    // Children present but empty still give an "Inside" sentence. With no listed or remaining
    // subfolders it holds just the size of the files directly in the folder; otherwise the entries
    // come first, then "; " and that size.
    if (const auto& children = folder.children()) {
        std::vector<std::string> entries;
        for (const auto& child : children->folders()) {
            std::string entry = quotedFolderName(child.name(), child.parentName());
            if (child.folderID()) {
                entry += " (" + *child.folderID() + ")";
            }
            entries.push_back(entry + " " + sizeWords(child.sizeBytes()));
        }
        // Subfolders that are not listed singly are summed up in one entry, left out when there
        // are none. The document writes this total even when it is zero.
        if (children->otherCount() > 0) {
            entries.push_back(countText(children->otherCount()) + " more " + sizeWords(children->otherSizeBytes()));
        }
        const std::string direct = "files directly in it " + sizeWords(children->directSizeBytes());
        out += " Inside: " + (entries.empty() ? direct : joined(entries, ", ") + "; " + direct) + ".";
    }
    // Appended straight after the last full stop, so any space before the sentence has to come
    // from relatedSentence itself.
    out += relatedSentence(folder.relatedTools(), toolNames_, *related_, host_);
    return out;
}

// Fills only the fields that fit the row's kind and leaves the others at their defaults.
// referenceIndex and status are set for all four kinds, so a reader of the document can match an
// entry to its request and know which fields to expect.
Document::Folder DescribeFoldersHandler::documentEntry(const Row& row) const {
    Document::Folder entry;
    if (const auto* notFound = std::get_if<Row::NotFound>(&row.value)) {
        entry.referenceIndex = notFound->position;
        entry.status = Document::Status::notFound;
        return entry;
    }
    if (const auto* notCovered = std::get_if<Row::NotCovered>(&row.value)) {
        entry.referenceIndex = notCovered->position;
        entry.status = Document::Status::notCovered;
        // The cast carries over the number, not the name, so both enumerations must give the same
        // reason the same value. Inserting or reordering an enumerator on one side alone would
        // silently report a different reason.
        entry.notCoveredReason = static_cast<Document::NotCoveredReason>(notCovered->reason);
        return entry;
    }
    if (const auto* quick = std::get_if<Row::QuickLook>(&row.value)) {
        const auto& look = quick->look;
        entry.referenceIndex = quick->position;
        entry.status = Document::Status::quickLook;
        entry.name = look.displayName();
        entry.sizeBytes = look.totalSizeBytes();
        entry.fileCount = look.fileCount();
        entry.largestFileBytes = look.largestFileSizeBytes();
        entry.fileTypes = documentTypes(look.fileTypes());
        entry.oldestFileDate = documentDay(look.oldestFileModifiedAt());
        entry.newestFileDate = documentDay(look.newestFileModifiedAt());
        entry.subfolderCount = look.subfolderCount();
        entry.partial = look.isPartial();
        return entry;
    }
    const auto& described = std::get<Row::Described>(row.value);
    const FolderDescription& folder = described.description;
    entry.referenceIndex = described.position;
    entry.status = Document::Status::described;
    entry.folderID = folder.folderID();
    entry.name = folder.name();
    entry.kind = folder.kind();
    entry.sizeBytes = folder.sizeBytes();
    entry.fileCount = folder.fileCount();
    entry.largestFileBytes = folder.largestFileSizeBytes();
    // All activity windows go into the document with their day ranges, whereas the text and the
    // table use just the first.
    for (const auto& window : folder.activity()) {
        entry.activity.push_back({.daysAgoFrom = window.daysAgo().lower,
                                  .daysAgoTo = window.daysAgo().upper,
                                  .writes = window.writes(),
                                  .deletes = window.deletes(),
                                  .bytesWritten = window.bytesWritten()});
    }
    // The claim becomes one string: a fixed word for the two cases without an estimate, or the
    // span itself, unescaped.
    std::visit(
        [&](const auto& quiet) {
            using T = std::decay_t<decltype(quiet)>;
            if constexpr (std::is_same_v<T, QuietClaim::TooEarly>) {
                entry.quiet = "too_early";
            } else if constexpr (std::is_same_v<T, QuietClaim::Unknown>) {
                entry.quiet = "unknown";
            } else {
                entry.quiet = quiet.span;
            }
        },
        folder.quiet().value());
    // Converted by number as well, so the order of the confidence levels must match in both
    // enumerations. It is written whatever the quiet claim is, unlike in the text.
    entry.confidence = static_cast<Document::Confidence>(folder.confidence());
    // Without an owner the field is left untouched. For an app the name is the optional one stored
    // in the row, so it can be absent while the kind still says app.
    if (const auto& owner = folder.owner()) {
        if (std::holds_alternative<Owner::RemovedApp>(owner->value())) {
            entry.owner = Document::Owner{.kind = Document::Owner::Kind::removedApp};
        } else if (std::holds_alternative<Owner::MacOS>(owner->value())) {
            entry.owner = Document::Owner{.kind = Document::Owner::Kind::macos};
        } else {
            entry.owner = Document::Owner{.kind = Document::Owner::Kind::app, .name = described.appName};
        }
    }
    // A related target is either a module name or a capability; exactly one of module and tool is
    // set for each entry. The strings can be moved out because the list is a temporary that lives
    // only for this loop.
    for (auto& related : namedRelated(folder.relatedTools(), *related_)) {
        if (auto* module = std::get_if<std::string>(&related.target)) {
            entry.related.push_back({.module = std::move(*module), .reason = std::move(related.reason)});
        } else {
            entry.related.push_back({.tool = std::get<AgentAbilitiesCore::CapabilityID>(related.target).rawValue(),
                                     .reason = std::move(related.reason)});
        }
    }
    entry.fileTypes = documentTypes(folder.fileTypes());
    entry.oldestFileDate = documentDay(folder.oldestFileModifiedAt());
    entry.newestFileDate = documentDay(folder.newestFileModifiedAt());
    entry.subfolderCount = folder.subfolderCount();
    for (const auto& part : folder.largestParts()) {
        entry.largestParts.push_back({.folderID = part.folderID(),
                                      .name = part.name(),
                                      .sizeBytes = part.sizeBytes(),
                                      .parentName = part.parentName()});
    }
    // The list, the remainder and the direct files are filled together or not at all. Child sizes
    // plus the two totals are kept apart, so listed, unlisted and direct content can be told from
    // one another.
    if (const auto& children = folder.children()) {
        std::vector<Document::Child> listed;
        for (const auto& child : children->folders()) {
            listed.push_back({.folderID = child.folderID(),
                              .name = child.name(),
                              .sizeBytes = child.sizeBytes(),
                              .fileCount = child.fileCount(),
                              .parentName = child.parentName()});
        }
        entry.children = std::move(listed);
        entry.otherChildren = Document::Total{.count = children->otherCount(), .sizeBytes = children->otherSizeBytes()};
        entry.directFiles =
            Document::Total{.count = children->directFileCount(), .sizeBytes = children->directSizeBytes()};
    }
    return entry;
}

// Each branch has to give all seven cells: a shorter list would still compile and leave empty
// strings at the end. Cells that do not apply hold "-".
std::array<std::string, 7> DescribeFoldersHandler::tableCells(const Row& row) const {
    if (const auto* notFound = std::get_if<Row::NotFound>(&row.value)) {
        return {"Folder " + rowNumber(notFound->position), "not found", "-", "-", "-", "-", "-"};
    }
    if (const auto* notCovered = std::get_if<Row::NotCovered>(&row.value)) {
        // The reason goes into the Kind column, so a folder that was refused still takes up one
        // ordinary table row.
        return {"Folder " + rowNumber(notCovered->position),
                "not covered: " + markdownEscaped(reasonText(notCovered->reason)),
                "-",
                "-",
                "-",
                "-",
                "-"};
    }
    if (const auto* quick = std::get_if<Row::QuickLook>(&row.value)) {
        const auto& look = quick->look;
        return {markdownEscaped(look.displayName()),
                look.isPartial() ? "quick look, partial" : "quick look",
                sizeWords(look.totalSizeBytes()),
                insideCell(FolderDescriber::typeWords(look.fileTypes()), look.fileCount()),
                "-",
                "-",
                "-"};
    }
    const auto& described = std::get<Row::Described>(row.value);
    const FolderDescription& folder = described.description;
    // Shorter wording than in line(), for the same three claims. It is computed before the return
    // so the cell list can simply move it into the "Quiet for" column.
    std::string quiet = std::visit(
        [&](const auto& claim) -> std::string {
            using T = std::decay_t<decltype(claim)>;
            if constexpr (std::is_same_v<T, QuietClaim::TooEarly>) {
                return "too early to tell";
            } else if constexpr (std::is_same_v<T, QuietClaim::Unknown>) {
                return "unknown";
            } else {
                return markdownEscaped(claim.span) + " (" + std::string(confidenceWords(folder.confidence())) + ")";
            }
        },
        folder.quiet().value());
    // Name and kind are escaped because characters with a meaning in Markdown could otherwise
    // break up the table row. The emptiness test on activity must stay ahead of lastWeekWords,
    // which reads the first window.
    return {markdownEscaped(folder.name()),
            markdownEscaped(folder.kind().value_or("a folder")),
            sizeWords(folder.sizeBytes()),
            insideCell(folder.typeWords(), folder.fileCount()),
            folder.activity().empty() ? std::string("none recorded") : lastWeekWords(folder),
            std::move(quiet),
            ownerWords(described)};
}

} // namespace CapabilityFront
