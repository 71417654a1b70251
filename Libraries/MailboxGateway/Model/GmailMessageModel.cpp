/*
 * Turns the JSON of one mail message into a GmailMessageModel. parse reads the top-level members,
 * runs the payload's headers through Headers and walks the nested parts twice, once for
 * attachments and once for bodies, then hands the results to the constructor. The constructor
 * derives the sender's address, its domain and the parsed date from what it was given. Optional
 * members that are missing or malformed fall back to absent or empty values, but without a text id
 * there is no model at all.
 */
#include <MailboxGateway/Model/GmailMessageModel.hpp>

#include <MailboxGateway/Model/HeaderDateReader.hpp>
#include <MailboxGateway/Model/MessageJSON.hpp>

#include <Platform/Foundation/Base64.hpp>
#include <Platform/Foundation/JSONValue.hpp>
#include <Platform/Foundation/JSONWriter.hpp>
#include <Platform/Foundation/UUID.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace MailboxGateway {

using Platform::Foundation::Data;
using Platform::Foundation::Date;
using Platform::Foundation::JSONObject;
using Platform::Foundation::JSONText;
namespace Unicode = Platform::Foundation::Unicode;

namespace {

// Counted in grapheme clusters by normalizedListID, not in bytes, so the text that is kept may be
// longer than this in memory.
constexpr std::size_t listIDCharacterLimit = 998;

// A null pointer, meaning no such text member, becomes an absent value; an empty text stays
// present.
std::optional<std::string> copy(const JSONText* text) {
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

/// The header name lower-cased; ASCII names, nearly all of them, skip the Unicode mapping, which maps ASCII the
/// same way.
std::string lowercasedName(std::string_view name) {
    std::string lowered(name);
    for (char& c : lowered) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            // The first non-ASCII byte drops the partly lowered copy and maps the whole original
            // name instead, so the two ways are never mixed within one name.
            return Unicode::lowercased(name);
        }
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lowered;
}

/// White space without line breaks: the space separators and tab.
std::string_view trimmingWhitespace(std::string_view text) {
    return Unicode::trimming(text, Unicode::isWhitespace);
}

/// Base-10 signed 64-bit text: an optional sign, then only digits, in range.
std::optional<std::int64_t> decimalInteger(std::string_view text) {
    // The sign is set aside only for the digit check. "+5" is then parsed as "5", while "-5" is
    // parsed with its sign so that the lowest 64-bit value is still in range.
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        digits.remove_prefix(1);
    }
    // Empty text and a lone sign stop here, which also guarantees that text has a first character
    // to look at below.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    // from_chars takes a leading "-" but not a "+".
    const std::string_view parsed = text.front() == '-' ? text : digits;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(parsed.data(), parsed.data() + parsed.size(), value);
    // Text that is all digits can still be out of range: 9223372036854775808 is one too large and
    // gives an absent value rather than a clamped one.
    if (error != std::errc() || end != parsed.data() + parsed.size()) {
        return std::nullopt;
    }
    return value;
}

/// Decoded base64url text that is valid UTF-8.
std::optional<std::string> decodedText(std::string_view data) {
    auto bytes = GmailMessageModel::decodeBase64URL(data);
    if (!bytes) {
        return std::nullopt;
    }
    std::string text = bytes->string();
    // Bytes in another encoding give an absent value, not damaged text; collectBodies then leaves
    // the body open for a later part.
    if (!Platform::Foundation::isValidUTF8(text)) {
        return std::nullopt;
    }
    return text;
}

// Collects the headers the model needs in one pass over the list. For the plainly copied fields a
// repeated header replaces the earlier one, so the last one wins, even when it has no text value
// and so clears the field.
struct Headers {
    std::optional<std::string> subject;
    std::optional<std::string> from;
    std::optional<std::string> to;
    std::optional<std::string> date;
    std::optional<std::string> listUnsubscribe;
    std::optional<std::string> listID;
    // Kept apart from listID because a List-ID header may normalize to nothing, and parse still
    // counts such a message as mailing list mail.
    bool listIDSeen = false;
    bool oneClick = false;

    void read(const GmailMessageModel::PartList& headers) {
        for (const JSONObject* header : headers) {
            const auto* name = detail::textMember(*header, "name");
            if (!name) {
                continue;
            }
            // May be null; each branch below has to cope with a header that has a name but no text
            // value.
            const auto* value = detail::textMember(*header, "value");
            const std::string lowered = lowercasedName(*name);
            if (lowered == "subject") {
                subject = copy(value);
            } else if (lowered == "from") {
                from = copy(value);
            } else if (lowered == "to") {
                to = copy(value);
            } else if (lowered == "date") {
                date = copy(value);
            } else if (lowered == "list-unsubscribe") {
                listUnsubscribe = copy(value);
            } else if (lowered == "list-unsubscribe-post") {
                readOneClick(value);
            } else if (lowered == "list-id") {
                listID =
                    GmailMessageModel::normalizedListID(value ? std::optional<std::string_view>(*value) : std::nullopt);
                listIDSeen = true;
            }
        }
    }

    // A missing or blank value leaves the earlier answer alone, while a value with other content
    // replaces it, so a later header can also turn the flag back off.
    void readOneClick(const JSONText* value) {
        if (!value) {
            return;
        }
        std::string lowered = Unicode::lowercased(trimmingWhitespace(*value));
        if (lowered.empty()) {
            return;
        }
        // Spaces inside the value do not matter: "List-Unsubscribe = One-Click" matches after
        // lowering and erasing. Only the space character is erased here, so a tab in the middle
        // still prevents a match.
        std::erase(lowered, ' ');
        oneClick = lowered == "list-unsubscribe=one-click";
    }
};

} // namespace

GmailMessageModel::GmailMessageModel(
    std::string id, std::string threadId, std::string snippet, std::optional<std::string> subject,
    std::optional<std::string> from, std::optional<std::string> senderEmail, std::optional<std::string> senderDomain,
    std::optional<std::string> date, std::optional<std::int64_t> internalDate, std::optional<std::int64_t> sizeEstimate,
    std::optional<std::string> mimeType, std::vector<std::string> labelIds, bool hasAttachments,
    std::int64_t attachmentCount, std::int64_t attachmentTotalBytes, std::vector<GmailAttachmentModel> attachments,
    std::optional<std::string> listUnsubscribe, bool listUnsubscribePostOneClick, bool isMailingList,
    std::optional<std::string> listID, bool hasListIDInformation, std::optional<std::string> bodyPlain,
    std::optional<std::string> bodyHTML, std::optional<std::string> accountEmail, std::optional<std::string> to)
    : id_(std::move(id)), threadId_(std::move(threadId)), snippet_(std::move(snippet)), subject_(std::move(subject)),
      from_(std::move(from)), senderEmail_(std::move(senderEmail)), senderDomain_(std::move(senderDomain)),
      date_(std::move(date)), internalDate_(internalDate), sizeEstimate_(sizeEstimate), mimeType_(std::move(mimeType)),
      labelIds_(std::move(labelIds)), hasAttachments_(hasAttachments), attachmentCount_(attachmentCount),
      attachmentTotalBytes_(attachmentTotalBytes), attachments_(std::move(attachments)),
      listUnsubscribe_(std::move(listUnsubscribe)), listUnsubscribePostOneClick_(listUnsubscribePostOneClick),
      isMailingList_(isMailingList), listID_(std::move(listID)), hasListIDInformation_(hasListIDInformation),
      bodyPlain_(std::move(bodyPlain)), bodyHTML_(std::move(bodyHTML)), accountEmail_(std::move(accountEmail)),
      to_(std::move(to)) {
    // Reads the member from_, not the parameter from, which the initializer list has already moved
    // away. An address passed by the caller is kept as given.
    if (!senderEmail_) {
        senderEmail_ = emailAddress(from_);
    }
    // Has to follow the address step, since the domain is cut from whatever address is now in
    // place, whether passed in or derived.
    if (!senderDomain_) {
        senderDomain_ = domain(senderEmail_);
    }
    // The internal date takes precedence, and the header text is parsed only when there is none.
    // Milliseconds are divided as a double, so 1500 gives 1.5 seconds and the fraction is kept.
    if (internalDate_) {
        parsedDate_ = Date::fromTimeIntervalSince1970(static_cast<double>(*internalDate_) / 1000.0);
    } else if (date_) {
        parsedDate_ = parseDate(*date_);
    }
}

// Gives an absent result when the body cannot be read as JSON, when its top level is not an object
// or when that has no text "id". The other members are optional.
std::optional<GmailMessageModel> GmailMessageModel::parse(const Data& body, std::optional<std::string> accountEmail) {
    // The raw pointers taken below are borrowed from this document, so it has to stay alive until
    // the model is built.
    const auto document = detail::readJSON(body);
    const JSONObject* top = document ? document->objectValue() : nullptr;
    const auto* id = top ? detail::textMember(*top, "id") : nullptr;
    if (!id) {
        return std::nullopt;
    }
    const auto* threadId = detail::textMember(*top, "threadId");
    const auto* snippet = detail::textMember(*top, "snippet");
    const auto sizeEstimate = detail::integerMember(*top, "sizeEstimate");
    auto labelIds = detail::textListMember(*top, "labelIds");
    const auto* internalDateText = detail::textMember(*top, "internalDate");
    // The internal date arrives as text, not as a JSON number. Malformed text gives an absent
    // value, and the constructor then falls back to the Date header.
    const auto internalDate = internalDateText ? decimalInteger(*internalDateText) : std::nullopt;

    std::optional<std::string> mimeType;
    Headers headers;
    std::vector<GmailAttachmentModel> attachments;
    std::optional<std::string> bodyPlain;
    std::optional<std::string> bodyHTML;
    if (const JSONObject* payload = detail::objectMember(*top, "payload")) {
        mimeType = copy(detail::textMember(*payload, "mimeType"));
        if (const auto headerList = detail::objectListMember(*payload, "headers")) {
            headers.read(*headerList);
        }
        // With a parts list, bodies come from the parts and the payload's own data is not read;
        // the branch below handles a payload that is itself the single body.
        if (const auto parts = detail::objectListMember(*payload, "parts")) {
            collectAttachments(*parts, attachments);
            collectBodies(*parts, bodyPlain, bodyHTML);
        } else if (mimeType) {
            const JSONObject* partBody = detail::objectMember(*payload, "body");
            const auto* data = partBody ? detail::textMember(*partBody, "data") : nullptr;
            // Only text types become a body: text/html fills the HTML one, and other text types,
            // such as text/plain, fill the plain one.
            if (data && mimeType->starts_with("text/")) {
                auto text = decodedText(*data);
                (mimeType->starts_with("text/html") ? bodyHTML : bodyPlain) = std::move(text);
            }
        }
    }

    std::int64_t totalBytes = 0;
    for (const auto& attachment : attachments) {
        // Sizes come from outside: the sum saturates rather than overflow.
        if (__builtin_add_overflow(totalBytes, attachment.sizeBytes(), &totalBytes)) {
            // The builtin has already stored the wrapped sum, so it is replaced here. Overflow
            // needs two operands of the same sign, so the sign of the size tells which end was
            // passed.
            totalBytes = attachment.sizeBytes() > 0 ? INT64_MAX : INT64_MIN;
        }
    }
    // A List-ID header counts even when its value is missing or empties out, whereas
    // List-Unsubscribe counts only with a text value.
    const bool isMailingList = headers.listIDSeen || headers.listUnsubscribe.has_value();
    // Taken before the call below, which moves the list away; arguments are evaluated in no fixed
    // order, so the size must not be read among them.
    const auto count = static_cast<std::int64_t>(attachments.size());
    // The two absent arguments after the From text make the constructor derive the sender's
    // address and domain. The literal true records that the List-ID headers were looked at, even
    // if none was found.
    return GmailMessageModel(*id, threadId ? *threadId : std::string(), snippet ? *snippet : std::string(),
                             std::move(headers.subject), std::move(headers.from), std::nullopt, std::nullopt,
                             std::move(headers.date), internalDate, sizeEstimate, std::move(mimeType),
                             labelIds ? std::move(*labelIds) : std::vector<std::string>(), count > 0, count, totalBytes,
                             std::move(attachments), std::move(headers.listUnsubscribe), headers.oneClick,
                             isMailingList, std::move(headers.listID), true, std::move(bodyPlain), std::move(bodyHTML),
                             std::move(accountEmail), std::move(headers.to));
}

// Changes only the list in the copy. The attachment flag, count and byte total carry over from
// this message, so they still describe the list that was parsed.
GmailMessageModel GmailMessageModel::withAttachments(std::vector<GmailAttachmentModel> attachments) const {
    GmailMessageModel copy = *this;
    copy.attachments_ = std::move(attachments);
    return copy;
}

// Compares bytes exactly, so case matters, unlike the equality operator below, which goes through
// Unicode equivalence.
bool GmailMessageModel::hasLabel(std::string_view label) const {
    return std::find(labelIds_.begin(), labelIds_.end(), label) != labelIds_.end();
}

// Finds the id by exact match in a small fixed table. An id outside it, such as that of a label
// the user made, comes back unchanged, so the result is empty only for an empty id.
std::string GmailMessageModel::displayName(std::string_view labelId) {
    static constexpr std::pair<std::string_view, std::string_view> names[] = {
        {"INBOX", "Inbox"},
        {"SENT", "Sent"},
        {"DRAFT", "Draft"},
        {"SPAM", "Spam"},
        {"TRASH", "Trash"},
        {"UNREAD", "Unread"},
        {"STARRED", "Starred"},
        {"IMPORTANT", "Important"},
        {"CHAT", "Chat"},
        {"CATEGORY_PERSONAL", "Personal"},
        {"CATEGORY_SOCIAL", "Social"},
        {"CATEGORY_PROMOTIONS", "Promotions"},
        {"CATEGORY_UPDATES", "Updates"},
        {"CATEGORY_FORUMS", "Forums"},
    };
    for (const auto& [id, name] : names) {
        if (id == labelId) {
            return std::string(name);
        }
    }
    return std::string(labelId);
}

// Tries the pattern with a weekday first and the one without it second, both on the same stripped
// text. The result is absent when neither fits.
std::optional<Date> GmailMessageModel::parseDate(std::string_view text) {
    // Static, so the two readers are built on the first call and shared by later ones.
    static const detail::HeaderDateReader withWeekday("EEE, dd MMM yyyy HH:mm:ss Z");
    static const detail::HeaderDateReader withoutWeekday("dd MMM yyyy HH:mm:ss Z");
    const std::string_view stripped = detail::removingTrailingComment(text);
    if (auto date = withWeekday.read(stripped)) {
        return date;
    }
    return withoutWeekday.read(stripped);
}

// Prefers the text in angle brackets and otherwise accepts the whole header if it holds an "@".
// Bracketed text is lower-cased but neither trimmed nor checked for an "@", so "<>" gives a
// present, empty address.
std::optional<std::string> GmailMessageModel::emailAddress(std::optional<std::string_view> header) {
    if (!header) {
        return std::nullopt;
    }
    // The last "<" is used, so one inside the display name does no harm. In "X <abc>" the brackets
    // are at 2 and 6, and the 6 - 2 - 1 = 3 characters from 3 on give "abc".
    const std::size_t open = header->rfind('<');
    // Without a "<" this is npos as well, and so is an opening bracket that is never closed; both
    // cases go on to the bare-address path.
    const std::size_t close = open == std::string_view::npos ? open : header->find('>', open + 1);
    if (close != std::string_view::npos) {
        return Unicode::lowercased(header->substr(open + 1, close - open - 1));
    }
    const std::string_view trimmed = trimmingWhitespace(*header);
    // Text without an "@" is taken for a mere name and gives no address.
    if (trimmed.find('@') == std::string_view::npos) {
        return std::nullopt;
    }
    return Unicode::lowercased(trimmed);
}

std::optional<std::string> GmailMessageModel::domain(std::optional<std::string_view> email) {
    if (!email) {
        return std::nullopt;
    }
    // Cuts at the last "@", since a quoted local part may contain one itself. An address that ends
    // in "@" has no domain, which gives an absent value rather than an empty one.
    const std::size_t at = email->rfind('@');
    if (at == std::string_view::npos || at + 1 == email->size()) {
        return std::nullopt;
    }
    return Unicode::lowercased(email->substr(at + 1));
}

// Reduces a List-ID value to the key inside its brackets, or to the whole text when it has none:
// "News <ABC>" and "abc" both give "abc". A value with nothing left, such as "<>", is absent.
std::optional<std::string> GmailMessageModel::normalizedListID(std::optional<std::string_view> value) {
    if (!value) {
        return std::nullopt;
    }
    std::string_view text = Unicode::trimmingWhitespaceAndNewlines(*value);
    if (const std::size_t open = text.find('<'); open != std::string_view::npos) {
        // If the closing bracket is missing, everything after the opening one is used.
        const std::size_t close = text.find('>', open + 1);
        text = Unicode::trimmingWhitespaceAndNewlines(
            text.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1));
    }
    // The cut comes before the lower-casing, so the limit applies to the text as it was sent, and
    // it falls between grapheme clusters, never inside one.
    std::string normalized = Unicode::lowercased(Unicode::graphemePrefix(text, listIDCharacterLimit));
    if (normalized.empty()) {
        return std::nullopt;
    }
    return normalized;
}

// The first header named Content-ID decides. If it has no text value or is blank, the result is
// absent and later headers are not tried, unlike in Headers, where the last one wins.
std::optional<std::string> GmailMessageModel::contentID(const JSONObject& part) {
    const auto headers = detail::objectListMember(part, "headers");
    if (!headers) {
        return std::nullopt;
    }
    for (const JSONObject* header : *headers) {
        const auto* name = detail::textMember(*header, "name");
        if (!name || lowercasedName(*name) != "content-id") {
            continue;
        }
        const auto* value = detail::textMember(*header, "value");
        if (!value) {
            return std::nullopt;
        }
        // Strips white space first, then brackets from both ends: "<img1>" gives "img1". Brackets
        // inside the text stay.
        const std::string_view trimmed = Unicode::trimming(Unicode::trimmingWhitespaceAndNewlines(*value),
                                                           [](char32_t c) { return c == U'<' || c == U'>'; });
        if (trimmed.empty()) {
            return std::nullopt;
        }
        return std::string(trimmed);
    }
    return std::nullopt;
}

// Rewrites the URL alphabet to the standard one and restores the padding before decoding. An
// absent result means that the decoder refused the text.
std::optional<Data> GmailMessageModel::decodeBase64URL(std::string_view text) {
    std::string standard(text);
    for (char& c : standard) {
        if (c == '-') {
            c = '+';
        } else if (c == '_') {
            c = '/';
        }
    }
    // Base64 text comes in groups of four. Six characters give (4 - 2) % 4 = 2 signs; eight give
    // (4 - 0) % 4 = 0, where the outer remainder avoids a needless group of four. Text that
    // already has its padding gets no more.
    standard.append((4 - standard.size() % 4) % 4, '=');
    auto bytes = Platform::Foundation::base64Decoded(standard);
    if (!bytes) {
        return std::nullopt;
    }
    return Data(std::move(*bytes));
}

// Walks the part tree depth first and appends to one shared list, each part before its children,
// so entries keep the order of the message.
void GmailMessageModel::collectAttachments(const PartList& parts, std::vector<GmailAttachmentModel>& into) {
    for (const JSONObject* part : parts) {
        const auto* filename = detail::textMember(*part, "filename");
        const auto* partMimeType = detail::textMember(*part, "mimeType");
        const JSONObject* body = detail::objectMember(*part, "body");
        const std::int64_t size = body ? detail::integerMember(*body, "size").value_or(0) : 0;
        const auto* attachmentId = body ? detail::textMember(*body, "attachmentId") : nullptr;
        const auto* data = body ? detail::textMember(*body, "data") : nullptr;
        auto partContentID = contentID(*part);

        // A part qualifies in one of three ways: by a non-empty file name, by an attachment id
        // with a positive size, or by a Content-ID with inline data. An empty file name counts as
        // none.
        const bool named = filename && !filename->empty();
        const bool fetchable = attachmentId && size > 0;
        // Decoded only for a part that may become an entry: the data can be large.
        std::optional<Data> inlineData;
        if (data && (named || fetchable || partContentID)) {
            inlineData = decodeBase64URL(*data);
        }
        // Data that fails to decode or decodes to nothing does not make an entry by itself, but a
        // named or fetchable part is still listed without it.
        const bool inlined = partContentID && inlineData && !inlineData->empty();
        if (named || fetchable || inlined) {
            const auto* partId = detail::textMember(*part, "partId");
            // A part without an id gets a new random one on each parse, so such ids cannot be used
            // to match entries between two parses of the same message.
            into.emplace_back(partId ? *partId : Platform::Foundation::UUID::random().uuidString(),
                              named ? copy(filename) : std::nullopt, copy(partMimeType), size,
                              named || fetchable ? copy(attachmentId) : std::nullopt, std::move(partContentID),
                              std::move(inlineData));
        }
        // Children are visited whether or not the part itself became an entry, since a container
        // usually does not qualify.
        if (const auto children = detail::objectListMember(*part, "parts")) {
            collectAttachments(*children, into);
        }
    }
}

// Fills the two bodies depth first in message order. A body once filled is never replaced, so the
// results gathered so far have to be passed down into nested parts.
void GmailMessageModel::collectBodies(const PartList& parts, std::optional<std::string>& plain,
                                      std::optional<std::string>& html) {
    for (const JSONObject* part : parts) {
        // Checked before each part, so the walk also ends early when a nested call has just filled
        // the second body.
        if (plain && html) {
            return;
        }
        const auto* partMimeType = detail::textMember(*part, "mimeType");
        // A part without a type gets an empty view, which matches none of the prefixes below, so
        // it fills no body, though its children are still searched.
        const std::string_view type = partMimeType ? std::string_view(*partMimeType) : std::string_view();
        const auto* filename = detail::textMember(*part, "filename");
        const JSONObject* body = detail::objectMember(*part, "body");
        const auto* attachmentId = body ? detail::textMember(*body, "attachmentId") : nullptr;
        const auto* data = body ? detail::textMember(*body, "data") : nullptr;
        const bool isHTML = type.starts_with("text/html");
        const bool fillsHTML = isHTML && !html;
        const bool fillsPlain = !fillsHTML && type.starts_with("text/") && !plain;
        // Parts with a file name or an attachment id are never bodies, so an attached text file
        // does not displace the message text; collectAttachments deals with them.
        if (!(filename && !filename->empty()) && !attachmentId && data && (fillsHTML || fillsPlain)) {
            // Undecodable data leaves the body absent, so a later part of a fitting type can still
            // fill it.
            if (auto text = decodedText(*data)) {
                (fillsHTML ? html : plain) = std::move(text);
            }
        }
        if (const auto children = detail::objectListMember(*part, "parts")) {
            collectBodies(*children, plain, html);
        }
    }
}

// Text goes through Unicode equivalence; numbers, flags, dates and attachments use their own
// equality. A new field has to be added here too, or models differing only in it would compare
// equal. The ids come first, so different messages are usually told apart before the long bodies
// are compared.
bool operator==(const GmailMessageModel& a, const GmailMessageModel& b) {
    return Unicode::equivalent(a.id_, b.id_) && Unicode::equivalent(a.threadId_, b.threadId_) &&
           Unicode::equivalent(a.snippet_, b.snippet_) && Unicode::equivalent(a.subject_, b.subject_) &&
           Unicode::equivalent(a.from_, b.from_) && Unicode::equivalent(a.senderEmail_, b.senderEmail_) &&
           Unicode::equivalent(a.senderDomain_, b.senderDomain_) && Unicode::equivalent(a.date_, b.date_) &&
           a.parsedDate_ == b.parsedDate_ && a.internalDate_ == b.internalDate_ && a.sizeEstimate_ == b.sizeEstimate_ &&
           Unicode::equivalent(a.mimeType_, b.mimeType_) && Unicode::equivalent(a.labelIds_, b.labelIds_) &&
           a.hasAttachments_ == b.hasAttachments_ && a.attachmentCount_ == b.attachmentCount_ &&
           a.attachmentTotalBytes_ == b.attachmentTotalBytes_ && a.attachments_ == b.attachments_ &&
           Unicode::equivalent(a.listUnsubscribe_, b.listUnsubscribe_) &&
           a.listUnsubscribePostOneClick_ == b.listUnsubscribePostOneClick_ && a.isMailingList_ == b.isMailingList_ &&
           Unicode::equivalent(a.listID_, b.listID_) && a.hasListIDInformation_ == b.hasListIDInformation_ &&
           Unicode::equivalent(a.bodyPlain_, b.bodyPlain_) && Unicode::equivalent(a.bodyHTML_, b.bodyHTML_) &&
           Unicode::equivalent(a.accountEmail_, b.accountEmail_) && Unicode::equivalent(a.to_, b.to_);
}

} // namespace MailboxGateway
