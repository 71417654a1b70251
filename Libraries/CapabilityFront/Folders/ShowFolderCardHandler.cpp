/*
 * Checks a request to show a folder card, hands it to the host's card presenter and reports
 * whether the card appeared. The handle method picks the card kind, readSolutions validates the
 * proposed solutions with the small helpers above it, and the resulting FolderCardRequest goes to
 * folderCards_. Validation comes first, so bad arguments fail even when there is no presenter. A
 * card that is not shown still counts as a success, with isShown false, while invalid input and a
 * presenter's failure end the call as failures.
 */
#include <CapabilityFront/Folders/ShowFolderCardHandler.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/ShowFolderCardTool.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>

#include <Platform/Foundation/Coding.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <expected>
#include <string_view>

namespace CapabilityFront {

using AgentAbilitiesCore::CapabilityFailure;
using AgentAbilitiesCore::CapabilityResult;
using Action = AgentAbilitiesCore::FolderCard::Option::Action;
using Solution = FolderCardRequest::Solution;
namespace Unicode = Platform::Foundation::Unicode;
namespace Catalog = AgentAbilitiesCore::SparrowickCapabilityCatalog;

namespace {

// Each fault in the list is reported against the one parameter "solutions"; the reason text says
// which entry is meant.
CapabilityFailure badSolutions(std::string reason) {
    return CapabilityFailure::invalidInput("solutions", std::move(reason));
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Counts graphemes, not bytes, so an accented letter or an emoji built from several code points
// counts as one character. Empty text does not fit.
bool fitsLength(std::string_view text, std::int64_t maximum) {
    const auto count = static_cast<std::int64_t>(Unicode::graphemeCount(text));
    return count >= 1 && count <= maximum;
}

// A missing member reads as empty text, so callers treat absent and blank alike.
std::string member(const std::map<std::string, std::string>& object, const std::string& name) {
    const auto found = object.find(name);
    return found == object.end() ? std::string() : found->second;
}

/// The ids in first-seen order, or none when more than 10 remain or one does not start "f_".
std::optional<std::vector<std::string>> folderIDs(std::string_view text) {
    std::vector<std::string> ids;
    std::size_t start = 0;
    // The bound includes text.size() so that a piece after a trailing comma is still visited; it
    // is empty and skipped. For "f_1, f_2,,f_1" the result is f_1 and f_2, and empty text gives an
    // empty list, not a refusal.
    while (start <= text.size()) {
        // Without another comma find returns npos, which min cuts to the text's end; start then
        // moves past the end and the loop stops.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view piece = Unicode::trimmingWhitespaceAndNewlines(text.substr(start, comma - start));
        if (!piece.empty() && std::ranges::find(ids, piece) == ids.end()) {
            ids.emplace_back(piece);
        }
        start = comma + 1;
    }
    // The limit is checked after repeats are dropped, so 12 pieces with 3 repeats pass as 9.
    if (static_cast<std::int64_t>(ids.size()) > Catalog::maxSolutionFolders ||
        std::ranges::any_of(ids, [](const std::string& id) { return !id.starts_with("f_"); })) {
        return std::nullopt;
    }
    return ids;
}

// Accepts all solutions or none: the first bad entry ends the read with its reason.
// Recommendations need at least one solution, while a folder card may come without any and then
// gets an empty list.
std::expected<std::vector<Solution>, CapabilityFailure>
readSolutions(const AgentAbilitiesCore::CapabilityArguments& arguments, bool recommendations) {
    const auto objects = arguments.objects("solutions").value_or(std::vector<std::map<std::string, std::string>>{});
    if (objects.empty() && recommendations) {
        return std::unexpected(badSolutions("1 to 5 required with card recommendations"));
    }
    std::vector<Solution> accepted;
    std::vector<std::string> foldedRequests;
    for (const auto& object : objects) {
        const std::string raw = member(object, "request");
        const std::string request(Unicode::trimmingWhitespaceAndNewlines(raw));
        if (!fitsLength(request, Catalog::maxSolutionRequestLength)) {
            return std::unexpected(badSolutions("each request must be 1 to 80 characters"));
        }
        // Repeats are found on the trimmed, lowercased request by Unicode equivalence, so "Free
        // Space" and " free space " clash. The message quotes the request in its original case.
        std::string folded = Unicode::lowercased(request);
        if (std::ranges::any_of(foldedRequests,
                                [&](const std::string& earlier) { return Unicode::equivalent(earlier, folded); })) {
            return std::unexpected(badSolutions(quoted(request) + " is named twice"));
        }
        const std::string rawReason = member(object, "reason");
        const std::string reason(Unicode::trimmingWhitespaceAndNewlines(rawReason));
        if (!fitsLength(reason, Catalog::maxSolutionReasonLength)) {
            return std::unexpected(badSolutions("the reason for " + quoted(request) + " must be 1 to 160 characters"));
        }
        // Kept in a named variable because the trimmed view points into it and is used further
        // down.
        const std::string rawAction = member(object, "action");
        const std::string_view actionText = Unicode::trimmingWhitespaceAndNewlines(rawAction);
        // A solution without an action becomes a scan.
        Action action = Action::scan;
        if (!actionText.empty()) {
            const auto parsed = Platform::Foundation::fromRawValue<Action>(actionText);
            // Parsing alone is not enough: an action the enum knows but solutionActions does not
            // list is refused too, and the message names the listed ones.
            if (!parsed || std::ranges::find(Catalog::solutionActions, *parsed) == Catalog::solutionActions.end()) {
                std::string allowed;
                for (const Action each : Catalog::solutionActions) {
                    allowed += (allowed.empty() ? "" : ", ") + std::string(Platform::Foundation::rawValue(each));
                }
                return std::unexpected(badSolutions("the action of " + quoted(request) + " is not one of: " + allowed));
            }
            action = *parsed;
        }
        auto ids = folderIDs(member(object, "folder_ids"));
        if (!ids) {
            return std::unexpected(badSolutions("the folder_ids of " + quoted(request) +
                                                " must be up to 10 folder_ids from earlier results, comma-separated"));
        }
        const std::string rawGroup = member(object, "group");
        const std::string_view group = Unicode::trimmingWhitespaceAndNewlines(rawGroup);
        foldedRequests.push_back(std::move(folded));
        // A blank group is stored as none, so later code need not handle an empty group name.
        accepted.push_back({.request = request,
                            .reason = reason,
                            .action = action,
                            .folderIDs = std::move(*ids),
                            .group = group.empty() ? std::nullopt : std::optional<std::string>(group)});
    }
    return accepted;
}

// Shared by the shown and not-shown answers, so both carry the same document form and differ only
// in text and flag.
CapabilityResult cardAnswer(std::string text, AgentAbilitiesCore::FolderCard::Kind card, bool isShown) {
    AgentAbilitiesCore::ResultSchemaV2::FolderCard document;
    document.card = card;
    document.isShown = isShown;
    return CapabilityResult::success(AgentAbilitiesCore::CapabilityPayload(
        AgentAbilitiesCore::FolderCardToolOutput{.text = std::move(text), .structured = document}));
}

} // namespace

const AgentAbilitiesCore::CapabilityID& ShowFolderCardHandler::id() const {
    return AgentAbilitiesCore::CapabilityID::showFolderCard;
}

CapabilityResult ShowFolderCardHandler::handle(const AgentAbilitiesCore::CapabilityInvocation& /*invocation*/,
                                               const AgentAbilitiesCore::CapabilityArguments& arguments,
                                               const Progress& /*progress*/) const {
    const auto card = arguments.string("card");
    // A missing card differs from both strings and is refused here as well, so the optional holds
    // a value when it is dereferenced below.
    if (card != "folder" && card != "recommendations") {
        return CapabilityResult::failure(CapabilityFailure::invalidInput("card", "required"));
    }
    // Filled by both branches below or the call has returned, so later code may dereference it.
    std::optional<FolderCardRequest> request;
    if (*card == "folder") {
        auto folderID = arguments.string("folder_id");
        if (!folderID || folderID->empty()) {
            return CapabilityResult::failure(CapabilityFailure::invalidInput("folder_id", "required with card folder"));
        }
        auto solutions = readSolutions(arguments, false);
        if (!solutions) {
            return CapabilityResult::failure(std::move(solutions.error()));
        }
        request = FolderCardRequest::folder(std::move(*folderID), std::move(*solutions));
    } else {
        auto solutions = readSolutions(arguments, true);
        if (!solutions) {
            return CapabilityResult::failure(std::move(solutions.error()));
        }
        request = FolderCardRequest::recommendations(std::move(*solutions));
    }
    // Captures the request by reference and reads its kind, so it may be called only once the
    // request is set.
    const auto notShown = [&] {
        return cardAnswer(std::string(AgentAbilitiesCore::ShowFolderCardTool::Texts::notShownText), request->kind(),
                          false);
    };
    // A null presenter means this host cannot show cards, which is answered, not failed.
    if (!folderCards_) {
        return notShown();
    }
    FolderCardOutcome outcome = folderCards_->show(*request);
    // The outcome is read by position: 0 holds what the shown text is made from, 2 a failure
    // passed on unchanged, and anything else falls through to not shown. Reordering the variant's
    // alternatives would change these meanings.
    if (auto* choices = std::get_if<0>(&outcome.value)) {
        return cardAnswer(AgentAbilitiesCore::ShowFolderCardTool::Texts::shown(*choices), request->kind(), true);
    }
    if (auto* failure = std::get_if<2>(&outcome.value)) {
        return CapabilityResult::failure(std::move(*failure));
    }
    return notShown();
}

} // namespace CapabilityFront
