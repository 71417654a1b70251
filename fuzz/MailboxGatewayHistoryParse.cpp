// History pages: any body parses for the three scopes without throwing; the scopes read what they promise (the
// combined scope gives exactly the label changes of one and the message lists of the other), every change fills
// one list, and merging the page into a stored order gives no repeats and none of the deleted ids.
#include "FuzzCheck.hpp"

#include <MailboxGateway/Model/GmailListingCheckpoint.hpp>
#include <MailboxGateway/Transport/GmailHistoryPage.hpp>

#include <Platform/Foundation/Data.hpp>

#include <unordered_set>

using MailboxGateway::GmailHistoryPage;
using MailboxGateway::GmailHistoryScope;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto body = Platform::Foundation::Data::fromString(std::string(RuvoFuzz::text(data, size)));
    const auto labels = GmailHistoryPage::parse(body, GmailHistoryScope::labels);
    const auto both = GmailHistoryPage::parse(body, GmailHistoryScope::labelsAndMessages);
    const auto messages = GmailHistoryPage::parse(body, GmailHistoryScope::messages);
    RUVO_FUZZ_CHECK(labels.has_value() == both.has_value() && both.has_value() == messages.has_value());
    if (!both) {
        return 0;
    }
    RUVO_FUZZ_CHECK(labels->scope == GmailHistoryScope::labels && messages->scope == GmailHistoryScope::messages);
    RUVO_FUZZ_CHECK(labels->addedMessageIDs.empty() && labels->deletedMessageIDs.empty());
    RUVO_FUZZ_CHECK(messages->labelChanges.empty());
    RUVO_FUZZ_CHECK(both->labelChanges == labels->labelChanges);
    RUVO_FUZZ_CHECK(both->addedMessageIDs == messages->addedMessageIDs);
    RUVO_FUZZ_CHECK(both->deletedMessageIDs == messages->deletedMessageIDs);
    RUVO_FUZZ_CHECK(both->nextPageToken == labels->nextPageToken);
    for (const auto& change : both->labelChanges) {
        RUVO_FUZZ_CHECK(change.added.empty() != change.removed.empty());
    }

    const std::vector<std::string> stored = {"a", "b", "a"};
    const auto merged =
        MailboxGateway::mergeHistoryDelta(stored, both->addedMessageIDs, both->deletedMessageIDs, both->labelChanges);
    const std::unordered_set<std::string> distinct(merged.begin(), merged.end());
    RUVO_FUZZ_CHECK(distinct.size() == merged.size());
    for (const auto& id : both->deletedMessageIDs) {
        RUVO_FUZZ_CHECK(!distinct.contains(id));
    }
    return 0;
}
