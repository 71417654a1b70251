/*
 * Turns a failed capability call into the text the skill host's model reads instead of a result.
 * rSkillFailureText picks an answer by the kind of failure held in the variant: a fixed text,
 * words the failure itself carries, or both joined. Invalid input needs a second choice, which
 * invalidInputText makes by comparing whole failure values and looking for a row id.
 */
#include <AgentAbilitiesCore/Definitions/AllToolsTexts.hpp>

#include <type_traits>

namespace AgentAbilitiesCore::AllToolsTexts {

namespace {

using Failure = CapabilityFailure;

// Answers a changed selection reported as invalid input. The SelectionChanged kind answers with
// the outline of the current scan instead; this text has none to show, so it sends the model to
// browse_scan to read the selection first.
const std::string& selectionChangedText() {
    static const std::string text =
        std::string("The selection changed before the clean started, so nothing was "
                    "removed. Call ") +
        "`browse_scan`" +
        " with this scan_id and `as_table: true`, say what is selected now, and ask the user "
        "whether to " +
        "clean it.";
    return text;
}

std::string invalidInputText(const Failure& failure) {
    if (failure == Failure::nothingSelected()) {
        return "Nothing is selected in this scan, so nothing was removed. Say so, and ask the user what to select.";
    }
    if (failure == Failure::selectionChanged()) {
        return selectionChangedText();
    }
    // Holds the row's id when the failure is about one row that can't be selected. With the id n12
    // the text starts "The row n12 can't be selected in Sparrowick".
    if (const auto nodeID = failure.unselectableNodeID()) {
        return "The row " + *nodeID +
               " can't be selected in Sparrowick, so the selection is not changed. Tell the user that this item can't "
               "be selected.";
    }
    // The message is followed directly by a space and a new sentence, so it has to end with its
    // own full stop.
    return failure.message() + " Correct the arguments and call the tool again.";
}

} // namespace

std::string rSkillFailureText(const CapabilityFailure& failure) {
    // The branches return literals, copies and joined strings, so the lambda spells out its return
    // type: std::visit needs the same one for each alternative.
    return std::visit(
        [&](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            // The test must be if constexpr, because saysNextStep and reason have to exist on this
            // alternative alone. A reason that already says the next step goes out unchanged, so
            // the model doesn't get two instructions.
            if constexpr (std::is_same_v<T, Failure::Unavailable>) {
                return value.saysNextStep
                           ? value.reason
                           : value.reason + " Tell the user why in your own words. Do not repeat the call unchanged.";
            } else if constexpr (std::is_same_v<T, Failure::InvalidInput>) {
                // Passes the whole failure, not value, because the helper compares it with
                // complete CapabilityFailure values.
                return invalidInputText(failure);
            } else if constexpr (std::is_same_v<T, Failure::SelectionChanged>) {
                // The outline is optional; without one, the model still learns that nothing was
                // removed.
                return value.current.outline.value_or(
                    "The selection is not the one the user saw, so nothing was removed.");
            } else if constexpr (std::is_same_v<T, Failure::Busy>) {
                return "Sparrowick is busy with another task, so this call did not run. Tell the user, and offer to "
                       "try again when that task ends.";
            } else if constexpr (std::is_same_v<T, Failure::Cancelled>) {
                return "The request was stopped before it did anything. Say that it was stopped, and wait for the "
                       "user.";
            } else if constexpr (std::is_same_v<T, Failure::ScanNotFound>) {
                return "This scan is gone: a newer scan replaced it, it was cleaned, or Sparrowick started again. "
                       "Nothing was removed. Scan again with the same tool and arguments, show the result and wait "
                       "for the user.";
            } else if constexpr (std::is_same_v<T, Failure::ScanExpired>) {
                return "This scan is out of date, so nothing was removed. Scan again with the same tool and "
                       "arguments, show the result as you show any scan, then stop and wait for the user.";
            } else if constexpr (std::is_same_v<T, Failure::NotReady>) {
                return "Sparrowick's folder index is not ready: it has not finished its first scan of the folders on "
                       "this Mac. Tell the user, and offer to try again later.";
            } else {
                // Permission required, with data, app terminated, timed out, internal error.
                return failure.message();
            }
        },
        failure.value());
}

} // namespace AgentAbilitiesCore::AllToolsTexts
