/*
 * Builds folder cards and the chat messages that carry them, with fixed texts wherever tests need
 * no variation. The builders nest: items go into a folder, then solutions, folder and Mac part go
 * into a card, and the card goes into a message.
 */
#pragma once

#include <RuvoComponents/Transcript/ChatUIMessage.hpp>

#include "TranscriptFixtures.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace RuvoComponents::Testing {

using FolderCard = RuvoDomain::FolderCard;

inline FolderCard::Solution solution(std::optional<std::string> caseID, std::string title,
                                     std::optional<std::string> request, std::string reason = "Frees space") {
    return {std::move(caseID), std::move(title), std::move(request), std::move(reason)};
}

inline FolderCard::Folder::Item fileItem(std::string name, std::string location, std::int64_t size) {
    return {std::move(name), FolderCard::Folder::Item::Target::file(std::move(location)), size};
}

// The identifier may be missing, unlike a file's location, so that tests can build folder rows
// that cannot be described.
inline FolderCard::Folder::Item folderItem(std::string name, std::optional<std::string> id, std::int64_t size = 1'000) {
    return {std::move(name), FolderCard::Folder::Item::Target::folder(std::move(id)), size};
}

inline FolderCard::Folder folder(std::int64_t size, std::optional<std::string> location,
                                 std::vector<FolderCard::Folder::Item> items,
                                 std::optional<std::vector<FolderCard::Folder::TypeShare>> shares = std::nullopt) {
    // The values are positional and follow the domain type's order, not the parameter order: the
    // location comes last here but second in the signature.
    return {size,
            "Downloads folder",
            "1 204 files, last changed today",
            std::move(shares),
            std::move(items),
            std::move(location)};
}

inline FolderCard::Mac diskMac(std::int64_t total, std::int64_t used, std::int64_t free,
                               std::vector<FolderCard::Mac::CategorySize> categories) {
    // Kinds stay empty and the home part absent. The figures are not checked against each other,
    // so a total of 0 with 1'500 used is possible.
    return {FolderCard::Mac::Disk{"Macintosh HD", total, used, free, std::move(categories)}, {}, std::nullopt};
}

inline FolderCard card(std::vector<FolderCard::Solution> solutions, std::optional<FolderCard::Folder> folder,
                       std::optional<FolderCard::Mac> mac = std::nullopt, std::string subtitle = "12 GB") {
    // Each card takes its identifier from the same text, so two cards built here differ only in
    // the arguments.
    return FolderCard(RuvoDomain::Phantom<FolderCard, UUID>(uuid(cardText)), FolderCard::Kind::folder, "Downloads",
                      std::move(subtitle), std::move(solutions), std::move(folder), std::move(mac));
}

inline ChatUIMessage message(FolderCard card) {
    return ChatUIMessage::folderCardMessage(turnA(), std::move(card));
}

} // namespace RuvoComponents::Testing
