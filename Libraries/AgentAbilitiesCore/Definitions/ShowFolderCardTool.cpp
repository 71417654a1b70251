#include <AgentAbilitiesCore/Definitions/ShowFolderCardTool.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>

#include <Platform/Foundation/Coding.hpp>

#include <map>
#include <vector>

namespace AgentAbilitiesCore {

namespace Catalog = SparrowickCapabilityCatalog;

namespace {

std::string solutionActionList() {
    std::string list;
    for (const auto action : Catalog::solutionActions) {
        if (!list.empty()) {
            list += ", ";
        }
        list += Platform::Foundation::rawValue(action);
    }
    return list;
}

std::map<std::string, std::string> solutionProperties() {
    return {
        {std::string(Catalog::parameterRequest),
         "What the options card's row sends in the chat, as the user would ask, and the row's title: the narrowest "
         "request one of this chat's scans runs that fits the evidence \u2014 \"Clean Xcode junk\", \"Clear [the "
         "app]'s cache\", \"Remove [the removed app]'s leftovers\", \"Show my rarely changed folders in Span View\". "
         "At most " +
             std::to_string(Catalog::maxSolutionRequestLength) + " characters."},
        {std::string(Catalog::parameterAction),
         "The row's button, one of: " + solutionActionList() +
             " \u2014 clean_up when Sparrowick ticks what is safe (junk, caches, Mail attachments, Trash), remove for "
             "leftovers, installers and duplicates, uninstall for apps, run for purgeable space, scan when the user "
             "picks the items (large and old files, downloads, Span View). scan when omitted."},
        {std::string(Catalog::parameterReason),
         "Why it fits this Mac, from the folders' facts, one line of at most " +
             std::to_string(Catalog::maxSolutionReasonLength) +
             " characters. No amount: the scan finds its own items, not the folders' size."},
        {std::string(Catalog::parameterFolderIDs),
         "The folder_ids from earlier results that this case's scan would clean, comma-separated, at most " +
             std::to_string(Catalog::maxSolutionFolders) +
             ": \"f_12, f_40\". Only folders whose content is what its scan removes \u2014 DerivedData for Xcode "
             "junk, Downloads for downloads; an app's data folder is not its cache. Sparrowick sums their sizes as "
             "the row's \"up to\" size and orders the rows by it; none, and the row has no size."},
        {std::string(Catalog::parameterGroup),
         "Optional: a group key from get_mac_profile's groups (\"dormant_store\", \"media_video\") when the fix "
         "covers that whole group \u2014 every folder of it, not only the ones listed \u2014 such as all rarely "
         "changed folders in Span View. Sparrowick sizes the row by them all, beside folder_ids."},
    };
}

/// Each title between double quotes, joined with ", ".
std::string quotedTitles(const std::vector<FolderCard::Option>& options) {
    std::string list;
    for (const auto& option : options) {
        if (!list.empty()) {
            list += ", ";
        }
        list += '"' + option.title + '"';
    }
    return list;
}

} // namespace

const ToolDefinition& ShowFolderCardTool::definition() {
    static const ToolDefinition definition = [] {
        const std::string card(Catalog::parameterCard);
        std::vector<std::string> cardKinds;
        for (const auto& [kind, text] : rawValues(FolderCard::Kind{})) {
            cardKinds.emplace_back(text);
        }
        const std::string solutionsLimit = std::to_string(Catalog::maxFolderCardSolutions);
        const CapabilitySchema schema(
            {
                {card, CapabilityParameter::oneOf(std::move(cardKinds), "The card: folder or recommendations.")},
                {std::string(Catalog::parameterFolderID),
                 CapabilityParameter::string("With card folder: the folder's folder_id from an earlier result, ~ for "
                                             "the home folder itself, or for a quick_look the folder as "
                                             "describe_folders was given it.")},
                {std::string(Catalog::parameterSolutions),
                 CapabilityParameter::objectArray(
                     solutionProperties(),
                     {std::string(Catalog::parameterReason), std::string(Catalog::parameterRequest)},
                     Catalog::maxFolderCardSolutions,
                     "With card recommendations: 1 to " + solutionsLimit +
                         " fixes. With card folder: optional, the fixes that fit this folder; a scan of the folder "
                         "alone names it in the request (\"Find duplicates in Projects\"). Sparrowick orders the rows, "
                         "largest first.")},
            },
            {card});
        return ToolDefinition{
            .id = CapabilityID::showFolderCard,
            .effect = CapabilityEffect::readOnly,
            .resultKind = ResultSchemaV2::Kind::folderCard,
            .isEnabled = true,
            .rSkill = std::nullopt,
            .chat =
                ToolHostVariant{
                    .summary =
                        "Show Sparrowick's card in the chat with the folders a Folder Intelligence answer used and "
                        "their locations, which only the card shows. Call it last in the Understand a folder and "
                        "Recommendations workflows: card folder with a folder_id and the solutions that fit it, if "
                        "any; recommendations with 1 to " +
                        solutionsLimit +
                        " solutions, each a request, reason, action and folder_ids. Sparrowick builds the card "
                        "from its own folder index, not from your text, and turns the solutions into the options "
                        "card's rows, which its result gives you to ask with AskUser. A card without options is "
                        "your answer: write no text after it.",
                    .inputSchema = schema,
                    .traits = {},
                    .answersFailuresAsData = false},
            .traits = {},
            .replaces = {},
            .speed = ScanSpeed::quick(),
        };
    }();
    return definition;
}

std::string ShowFolderCardTool::Texts::shown(const FolderCard::Choices& choices) {
    if (choices.options.empty()) {
        return std::string(shownText);
    }
    std::string text = "Sparrowick shows the card. Now call AskUser with mode choice, your one intro line as the "
                       "question (\"Here's what I can do with your Mac:\", in the user's language) and these choices "
                       "exactly, in this order: " +
                       quotedTitles(choices.options) +
                       ". Write no text between the card and AskUser. The user's pick comes as their next message.";
    if (choices.guidedCleanup) {
        text += "\nGuided cleanup's steps, in order: ";
        const auto& steps = choices.guidedCleanup->steps;
        for (std::size_t index = 0; index < steps.size(); ++index) {
            if (index > 0) {
                text += ' ';
            }
            text += std::to_string(index + 1) + ". \"" + steps[index] + '"';
        }
        text += '.';
    }
    if (!choices.followUps.empty()) {
        text += "\nChoices for later, when you ask again: " + quotedTitles(choices.followUps) + ".";
    }
    return text;
}

} // namespace AgentAbilitiesCore
