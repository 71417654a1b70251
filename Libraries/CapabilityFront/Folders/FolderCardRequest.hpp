#pragma once

#include <AgentAbilitiesCore/Outputs/FolderCard.hpp>

#include <Platform/Foundation/FieldTable.hpp>
#include <Platform/Foundation/Hasher.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace CapabilityFront {

/// What `show_folder_card` asks the host to draw: one folder's card, or the recommendations card.
struct FolderCardRequest {
    /// One fix the card offers, its texts trimmed.
    struct Solution {
        /// What the row sends in the chat, 1 to 80 characters.
        std::string request{};
        /// Why it fits this Mac, 1 to 160 characters.
        std::string reason{};
        AgentAbilitiesCore::FolderCard::Option::Action action = AgentAbilitiesCore::FolderCard::Option::Action::scan;
        /// Up to 10 distinct ids from earlier results, each starting "f_".
        std::vector<std::string> folderIDs{};
        /// A Mac profile group the fix covers whole; never empty.
        std::optional<std::string> group{};

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(
                field("request", &Solution::request), field("reason", &Solution::reason),
                field("action", &Solution::action), field("folder_ids", &Solution::folderIDs),
                field("group", &Solution::group).omittedWhenAbsent());
        }();
        template <std::same_as<Solution> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// The card of one folder, possibly without fixes.
    struct Folder {
        std::string folderID{};
        std::vector<Solution> solutions{};

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(field("folder_id", &Folder::folderID),
                                                   field("solutions", &Folder::solutions));
        }();
        template <std::same_as<Folder> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// The cases in order: folder, recommendations (one or more fixes).
    using Value = std::variant<Folder, std::vector<Solution>>;
    Value value;

    [[nodiscard]] static FolderCardRequest folder(std::string folderID, std::vector<Solution> solutions) {
        return {Value(std::in_place_index<0>, Folder{std::move(folderID), std::move(solutions)})};
    }
    [[nodiscard]] static FolderCardRequest recommendations(std::vector<Solution> solutions) {
        return {Value(std::in_place_index<1>, std::move(solutions))};
    }

    [[nodiscard]] AgentAbilitiesCore::FolderCard::Kind kind() const {
        return value.index() == 0 ? AgentAbilitiesCore::FolderCard::Kind::folder
                                  : AgentAbilitiesCore::FolderCard::Kind::recommendations;
    }

    friend bool operator==(const FolderCardRequest&, const FolderCardRequest&) = default;
};

} // namespace CapabilityFront

template <>
struct std::hash<CapabilityFront::FolderCardRequest::Solution>
    : Platform::Foundation::FieldTableHash<CapabilityFront::FolderCardRequest::Solution> {};
template <>
struct std::hash<CapabilityFront::FolderCardRequest::Folder>
    : Platform::Foundation::FieldTableHash<CapabilityFront::FolderCardRequest::Folder> {};
/// The case first, then the payload's fields in order.
template <> struct std::hash<CapabilityFront::FolderCardRequest> {
    std::size_t operator()(const CapabilityFront::FolderCardRequest& request) const {
        return Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact>()
            .combine(request.value)
            .finalize();
    }
};
