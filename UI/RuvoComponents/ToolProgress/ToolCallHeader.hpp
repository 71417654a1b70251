#pragma once

#include <RuvoComponents/Transcript/ChatMessageContents.hpp>

#include <optional>
#include <string>
#include <vector>

namespace RuvoComponents {

/// One row of a tool-call progress group: consecutive calls of one title merged.
struct ToolCallRow {
    using ID = ToolCallProgressItem::ID;
    using Status = ToolCallProgressItem::Status;

    /// The first merged call's.
    ID id;
    std::string title;
    std::optional<std::string> verb;
    Status status = Status::inProgress;
    std::optional<std::string> failure;

    /// The verb, a space and the title; the title alone without a verb.
    [[nodiscard]] std::string text() const;

    friend bool operator==(const ToolCallRow&, const ToolCallRow&) = default;
};

/// The one-line header of a group, composed from its rows. Pure functions over the rows and the component strings.
class ToolCallHeader {
public:
    struct Phrase {
        /// Drawn dimmed before the text; absent differs from every present verb.
        std::optional<std::string> verb;
        std::string text;

        friend bool operator==(const Phrase&, const Phrase&) = default;
    };

    ToolCallHeader() = delete;

    /// Up to three running rows joined, ending in "…"; none without a running row.
    [[nodiscard]] static std::optional<std::string> runningText(const std::vector<ToolCallRow>& rows);
    /// One to three rows that did not fail, joined; else the count of all rows as performed actions.
    [[nodiscard]] static std::string summaryText(const std::vector<ToolCallRow>& rows);
    [[nodiscard]] static std::string plainText(const std::vector<ToolCallRow>& rows, bool isTurnFinished);
    /// The focal row's verb and title when every row has a verb, else the plain text without a verb.
    [[nodiscard]] static Phrase phrase(const std::vector<ToolCallRow>& rows, bool isTurnFinished);
};

/// The pacing of the header: every shown phrase stays for a hold; phrases arriving meanwhile wait, the newest
/// replacing the older one.
struct ToolCallHeaderSwaps {
    ToolCallHeader::Phrase shown;
    std::optional<ToolCallHeader::Phrase> waiting;
    bool isSwapping = false;

    /// True when `phrase` became the shown phrase (a hold is then to start).
    bool offer(const ToolCallHeader::Phrase& phrase);
};

/// What assistive technologies read for a row: the row text, ", " and the status word.
[[nodiscard]] std::string toolCallRowAccessibilityLabel(const ToolCallRow& row);

/// Cuts the items into runs of one title (a failed item always alone) and makes one row per run.
[[nodiscard]] std::vector<ToolCallRow> makeRows(const std::vector<ToolCallProgressItem>& items);

} // namespace RuvoComponents
