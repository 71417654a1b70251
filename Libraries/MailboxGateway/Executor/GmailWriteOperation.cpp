/*
 * Derives an operation's name, its permanence and the label change it sends from the stored kind
 * alone, except that a label modification hands back its stored change.
 */
#include <MailboxGateway/Executor/GmailWriteOperation.hpp>

namespace MailboxGateway {

std::string_view GmailWriteOperation::kindIdentifier() const {
    switch (kind_) {
    case Kind::modifyLabels:
        return "modifyLabels";
    case Kind::trash:
        return "trash";
    case Kind::deleteDrafts:
        return "deleteDrafts";
    }
    return {};
}

GmailWriteOperation::Permanence GmailWriteOperation::permanence() const {
    switch (kind_) {
    case Kind::modifyLabels:
        return Permanence::reversible;
    case Kind::trash:
        return Permanence::recoverable;
    case Kind::deleteDrafts:
        return Permanence::permanent;
    }
    // Reached only by a value outside the enumerators, which then counts as the least undoable
    // kind.
    return Permanence::permanent;
}

std::optional<GmailLabelChange> GmailWriteOperation::labelChange() const {
    // Trash stores no change, so it is built here; a draft deletion falls through to its empty
    // optional.
    if (kind_ == Kind::trash) {
        return GmailLabelChange::trash();
    }
    return change_;
}

} // namespace MailboxGateway
