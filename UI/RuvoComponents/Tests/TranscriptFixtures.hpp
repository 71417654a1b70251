#pragma once

#include <RuvoComponents/Transcript/ChatUIMessage.hpp>

#include <string>

namespace RuvoComponents::Testing {

inline UUID uuid(std::string_view text) {
    return *UUID::parse(text);
}

inline constexpr std::string_view turnAText = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";
inline constexpr std::string_view turnBText = "0F3A9C12-7B44-4D1E-8A65-2C9D0E1F3B77";
inline constexpr std::string_view cardText = "A1B2C3D4-E5F6-4789-8ABC-DEF012345678";

inline TurnID turnA() {
    return TurnID(uuid(turnAText));
}
inline TurnID turnB() {
    return TurnID(uuid(turnBText));
}

inline RuvoDomain::ConfirmationCard confirmationCard(RuvoDomain::ConfirmationCard::Kind kind,
                                                     std::string_view identifier = cardText) {
    using RuvoDomain::ConfirmationCard;
    return ConfirmationCard(RuvoDomain::Phantom<ConfirmationCard, UUID>(uuid(identifier)), "1 GB", "",
                            ConfirmationCard::State::pending(), {}, {}, true, std::nullopt, std::nullopt, 0, kind, true,
                            std::nullopt, {}, {});
}

inline RuvoDomain::FolderCard folderCard(std::string_view identifier = cardText) {
    using RuvoDomain::FolderCard;
    return FolderCard(RuvoDomain::Phantom<FolderCard, UUID>(uuid(identifier)), FolderCard::Kind::folder, "Downloads",
                      "12 GB", {}, std::nullopt, std::nullopt);
}

inline URL fileURL(const std::string& path) {
    return URL::fileURL(path);
}

inline UserMessageContents request(std::string text) {
    return UserMessageContents(std::move(text), {});
}

} // namespace RuvoComponents::Testing
