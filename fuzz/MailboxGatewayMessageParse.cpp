// Gmail message answers: any bytes parse into a model or nothing without throwing, and a model keeps the parser's
// promises (counters that match its attachments, a byte total that saturates, bodies in UTF-8, entries that each have a
// reason to be listed). The same bytes go through the attachment-body decoder, and the first line through the Date
// header reader.
#include "FuzzCheck.hpp"

#include <MailboxGateway/Model/AttachmentData.hpp>
#include <MailboxGateway/Model/GmailMessageModel.hpp>

#include <Platform/Foundation/Data.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

#include <cmath>

using MailboxGateway::GmailMessageModel;

// The three stages are independent: bytes that give no model still reach the decoders further
// down, so returning early on a failed parse would leave those untested.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = RuvoFuzz::text(data, size);
    const auto body = Platform::Foundation::Data::fromString(text);

    if (const auto model = GmailMessageModel::parse(body, "me@example.org")) {
        std::int64_t total = 0;
        for (const auto& attachment : model->attachments()) {
            // The built-in stores the wrapped sum on overflow, so the total must be replaced.
            // Overflow needs both operands of one sign, so the size alone tells the direction:
            // INT64_MAX plus 1 wraps to INT64_MIN and is set back to INT64_MAX. Clamping happens
            // at each step, so the order of the attachments matters when signs are mixed.
            if (__builtin_add_overflow(total, attachment.sizeBytes(), &total)) {
                total = attachment.sizeBytes() > 0 ? INT64_MAX : INT64_MIN;
            }
            const bool named = attachment.filename() && !attachment.filename()->empty();
            // An empty file name must be stored as no name at all.
            RUVO_FUZZ_CHECK(!attachment.filename() || named);
            // A content ID alone does not justify an entry; it needs non-empty inline data beside
            // it.
            RUVO_FUZZ_CHECK(named || attachment.attachmentId() ||
                            (attachment.contentID() && attachment.inlineData() && !attachment.inlineData()->empty()));
            RUVO_FUZZ_CHECK(!attachment.contentID() || !attachment.contentID()->empty());
        }
        RUVO_FUZZ_CHECK(model->attachmentCount() == static_cast<std::int64_t>(model->attachments().size()));
        RUVO_FUZZ_CHECK(model->hasAttachments() == !model->attachments().empty());
        RUVO_FUZZ_CHECK(model->attachmentTotalBytes() == total);
        RUVO_FUZZ_CHECK(model->hasListIDInformation() && model->accountEmail() == "me@example.org");
        RUVO_FUZZ_CHECK(!model->listID() || !model->listID()->empty());
        // This holds one way only: a message may count as a mailing list without a list ID.
        RUVO_FUZZ_CHECK(!model->listID() || model->isMailingList());
        RUVO_FUZZ_CHECK(!model->senderDomain() || (model->senderEmail() && !model->senderDomain()->empty()));
        for (const auto& slot : {model->bodyPlain(), model->bodyHTML()}) {
            RUVO_FUZZ_CHECK(!slot || Platform::Foundation::isValidUTF8(*slot));
        }
        // The internal date is in milliseconds, so 1500 means 1.5 seconds, and when present it
        // decides the parsed date. The expected value takes the same trip through Date, so the
        // exact comparison of doubles sees the same rounding.
        if (model->internalDate()) {
            RUVO_FUZZ_CHECK(model->parsedDate() && model->parsedDate()->timeIntervalSince1970() ==
                                                       Platform::Foundation::Date::fromTimeIntervalSince1970(
                                                           static_cast<double>(*model->internalDate()) / 1000.0)
                                                           .timeIntervalSince1970());
        }
        // A NaN compared as a member would make a model unequal to itself.
        RUVO_FUZZ_CHECK(*model == *model);
    }

    if (const auto bytes = MailboxGateway::attachmentData(body)) {
        RUVO_FUZZ_CHECK(bytes->size() <= size);
    }

    const RuvoFuzz::TwoParts lines(text);
    if (const auto date = GmailMessageModel::parseDate(lines.first)) {
        RUVO_FUZZ_CHECK(std::isfinite(date->timeIntervalSince1970()));
    }
    if (const auto decoded = GmailMessageModel::decodeBase64URL(lines.first)) {
        // Four characters carry three bytes, and the division rounds down: 6 characters give 4, so
        // at most 5 bytes pass.
        RUVO_FUZZ_CHECK(decoded->size() <= lines.first.size() * 3 / 4 + 1);
    }
    return 0;
}
