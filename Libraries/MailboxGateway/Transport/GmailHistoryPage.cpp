/*
 * Reads one page of mailbox history into label changes and added or deleted message ids, and
 * replays such changes onto known label sets. `parse` walks the records in order and uses the
 * scope to decide which lists to read. It gives no page only when the body is not JSON or not an
 * object; malformed lists and entries inside it are left out silently. `applyLabelChanges` depends
 * on the order that `parse` keeps.
 */
#include <MailboxGateway/Transport/GmailHistoryPage.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/JSONReader.hpp>

#include <algorithm>
#include <string_view>

namespace MailboxGateway {

namespace {

using Platform::Foundation::JSONArray;
using Platform::Foundation::JSONObject;
using Platform::Foundation::JSONText;
using Platform::Foundation::JSONValue;

/// The array under `key` when every element is an object, else null: one stray element voids the whole list.
const JSONArray* objectArray(const JSONObject& object, std::string_view key) {
    const JSONValue* value = object.find(key);
    const JSONArray* array = value ? value->arrayValue() : nullptr;
    // An empty array passes the check and is returned as such. Callers rely on it to dereference
    // `objectValue()` without a test.
    if (!array || !std::ranges::all_of(*array, [](const JSONValue& e) { return e.objectValue() != nullptr; })) {
        return nullptr;
    }
    return array;
}

// Follows entry, "message", "id" and gives null as soon as a step is missing or of another type.
// The pointer refers into the parsed document and is valid only as long as that is.
const JSONText* messageID(const JSONObject& entry) {
    const JSONValue* message = entry.find("message");
    const JSONObject* object = message ? message->objectValue() : nullptr;
    const JSONValue* id = object ? object->find("id") : nullptr;
    return id ? id->stringValue() : nullptr;
}

/// The entry's non-empty all-text "labelIds".
std::optional<std::vector<std::string>> labelIDs(const JSONObject& entry) {
    const JSONValue* value = entry.find("labelIds");
    const JSONArray* array = value ? value->arrayValue() : nullptr;
    if (!array || array->empty()) {
        return std::nullopt;
    }
    std::vector<std::string> labels;
    labels.reserve(array->size());
    for (const auto& element : *array) {
        const auto* text = element.stringValue();
        if (!text) {
            return std::nullopt;
        }
        labels.push_back(*text);
    }
    return labels;
}

void appendLabelChanges(const JSONObject& record, std::string_view key, bool added,
                        std::vector<GmailHistoryLabelChange>& changes) {
    const JSONArray* entries = objectArray(record, key);
    if (!entries) {
        return;
    }
    for (const auto& element : *entries) {
        const JSONObject& entry = *element.objectValue();
        const auto* id = messageID(entry);
        auto labels = labelIDs(entry);
        // An entry needs both an id and usable labels; one with an empty or mixed label list is
        // skipped while its neighbours are kept.
        if (!id || !labels) {
            continue;
        }
        if (added) {
            changes.push_back({*id, std::move(*labels), {}});
        } else {
            changes.push_back({*id, {}, std::move(*labels)});
        }
    }
}

void append(std::vector<std::string>& to, std::vector<std::string> from) {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

} // namespace

std::vector<std::string> GmailHistoryPage::messageIDs(const JSONValue* value) {
    const JSONArray* array = value ? value->arrayValue() : nullptr;
    // As with the label lists, one element that is not an object voids the list, whereas an object
    // without a text id is merely left out. A null `value`, meaning an absent key, gives no ids.
    if (!array || !std::ranges::all_of(*array, [](const JSONValue& e) { return e.objectValue() != nullptr; })) {
        return {};
    }
    std::vector<std::string> ids;
    ids.reserve(array->size());
    for (const auto& element : *array) {
        if (const auto* id = messageID(*element.objectValue())) {
            ids.push_back(*id);
        }
    }
    return ids;
}

std::optional<GmailHistoryPage> GmailHistoryPage::parse(const Platform::Foundation::Data& body,
                                                        GmailHistoryScope scope) {
    JSONValue document;
    try {
        document = Platform::Foundation::JSONReader::read(
            std::string_view(reinterpret_cast<const char*>(body.bytes().data()), body.size()));
    } catch (const Platform::Core::Error&) {
        return std::nullopt;
    }
    const JSONObject* top = document.objectValue();
    if (!top) {
        return std::nullopt;
    }
    GmailHistoryPage page;
    page.scope = scope;
    if (const JSONArray* records = objectArray(*top, "history")) {
        for (const auto& element : *records) {
            const JSONObject& record = *element.objectValue();
            // Testing for the opposite scope lets any scope other than `messages` and `labels`
            // read both groups.
            if (scope != GmailHistoryScope::messages) {
                // Within a record, additions are queued before removals, so a label found in both
                // for the same message ends up removed when the changes are applied.
                appendLabelChanges(record, "labelsAdded", true, page.labelChanges);
                appendLabelChanges(record, "labelsRemoved", false, page.labelChanges);
            }
            if (scope != GmailHistoryScope::labels) {
                append(page.addedMessageIDs, messageIDs(record.find("messagesAdded")));
                append(page.deletedMessageIDs, messageIDs(record.find("messagesDeleted")));
            }
        }
    }
    // Without a text token `nextPageToken` keeps its initial value, and the page still counts as
    // read.
    if (const JSONValue* token = top->find("nextPageToken"); token && token->stringValue()) {
        page.nextPageToken = *token->stringValue();
    }
    return page;
}

// Works on its own copy of `labels` and applies the changes in list order. Starting from {INBOX},
// adding UNREAD and then removing it gives {INBOX}; the reverse order gives {INBOX, UNREAD}.
GmailLabelSets applyLabelChanges(const std::vector<GmailHistoryLabelChange>& changes, GmailLabelSets labels) {
    for (const auto& change : changes) {
        const auto entry = labels.find(change.messageID);
        // Changes for a message without an entry are dropped, because its full label set is not
        // known and a change alone cannot supply it.
        if (entry == labels.end()) {
            continue;
        }
        entry->second.insert(change.added.begin(), change.added.end());
        for (const auto& label : change.removed) {
            entry->second.erase(label);
        }
    }
    return labels;
}

} // namespace MailboxGateway
