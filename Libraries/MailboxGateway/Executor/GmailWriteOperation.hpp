#pragma once

#include <MailboxGateway/Transport/GmailLabelChange.hpp>

#include <optional>
#include <string_view>

namespace MailboxGateway {

/// A cleanup write over a set of messages.
class GmailWriteOperation {
public:
    enum class Kind { modifyLabels, trash, deleteDrafts };
    /// How far the write can be undone.
    enum class Permanence { recoverable, reversible, permanent };
    /// Many messages per request, or one request per message.
    enum class Grouping { batched, perItem };

    [[nodiscard]] static GmailWriteOperation modifyLabels(GmailLabelChange change) {
        return GmailWriteOperation(Kind::modifyLabels, std::move(change));
    }
    [[nodiscard]] static GmailWriteOperation trash() { return GmailWriteOperation(Kind::trash, std::nullopt); }
    [[nodiscard]] static GmailWriteOperation deleteDrafts() {
        return GmailWriteOperation(Kind::deleteDrafts, std::nullopt);
    }
    /// Takes messages out of the inbox.
    [[nodiscard]] static GmailWriteOperation archive() { return modifyLabels({{}, {"INBOX"}}); }

    [[nodiscard]] Kind kind() const { return kind_; }
    /// The operation's name in execution checkpoints and log lines.
    [[nodiscard]] std::string_view kindIdentifier() const;
    [[nodiscard]] Grouping grouping() const {
        return kind_ == Kind::deleteDrafts ? Grouping::perItem : Grouping::batched;
    }
    [[nodiscard]] Permanence permanence() const;
    /// The change a batched write sends; none for draft deletion.
    [[nodiscard]] std::optional<GmailLabelChange> labelChange() const;

    friend bool operator==(const GmailWriteOperation&, const GmailWriteOperation&) = default;

private:
    GmailWriteOperation(Kind kind, std::optional<GmailLabelChange> change) : kind_(kind), change_(std::move(change)) {}

    Kind kind_;
    std::optional<GmailLabelChange> change_; // modifyLabels only
};

} // namespace MailboxGateway
