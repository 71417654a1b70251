#pragma once

#include <RSkillContractCore/JSONValue.hpp>

#include <Platform/Concurrency/ActorLock.hpp>

#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace SparrowickRSkill {

/// The names of login and background items learned from `get_performance` results, and the removal question.
class PerformanceConfirmation {
public:
    struct Question {
        std::string title;
        std::string message;
        friend bool operator==(const Question&, const Question&) = default;
    };
    /// The identifiers are not all login items or all background items (or there is no list).
    struct MixedKinds {
        friend bool operator==(MixedKinds, MixedKinds) = default;
    };
    /// Some identifier was never seen in a listing.
    struct UnlistedIDs {
        friend bool operator==(UnlistedIDs, UnlistedIDs) = default;
    };
    using RemovalQuestion = std::variant<Question, MixedKinds, UnlistedIDs>;

    /// Learns the item names of a served performance document; anything else is ignored.
    void record(const RSkillContractCore::JSONValue& structured);
    [[nodiscard]] RemovalQuestion removalQuestion(const RSkillContractCore::JSONValue& arguments,
                                                  std::string_view itemIDsKey);

private:
    Platform::Concurrency::ActorLock lock_;
    std::unordered_map<std::string, std::string> items_; // guarded by lock_
};

/// The message of the maintenance question, from the `tasks` argument alone.
[[nodiscard]] std::string maintenanceQuestionMessage(const RSkillContractCore::JSONValue& arguments);

} // namespace SparrowickRSkill
