#pragma once

#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>
#include <AgentAbilitiesCore/Outputs/FolderCard.hpp>

#include <string>
#include <string_view>

namespace AgentAbilitiesCore {

/// The host's folder card in the chat, with the options it offers.
struct ShowFolderCardTool {
    [[nodiscard]] static const ToolDefinition& definition();

    struct Texts {
        /// The card was shown without options.
        static constexpr std::string_view shownText =
            "Sparrowick shows the card with the folders and their locations, and it is your answer: write no text "
            "after it, only the suggested reply when a next step fits.";
        /// The host could not show the card.
        static constexpr std::string_view notShownText =
            "Sparrowick could not show the card here. Answer in text from the earlier results, naming folders by "
            "name, never by location.";

        /// The lines after a shown card: `shownText` without options; otherwise the options to ask with, then the
        /// guided cleanup's steps and the follow-ups when there are any, one line each.
        [[nodiscard]] static std::string shown(const FolderCard::Choices& choices);
    };
};

} // namespace AgentAbilitiesCore
