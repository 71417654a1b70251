#include <InboxSweepModule/Common/Sources/Gmail/GmailMailTranslation.hpp>

#include <MailboxGateway/Executor/UnsubscribeCapability.hpp>
#include <MailboxGateway/Transport/GmailAPIClientError.hpp>
#include <MailboxGateway/Transport/GmailFailureKind.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Foundation/Base64.hpp>
#include <Platform/Foundation/Unicode.hpp>
#include <Platform/HTTP/URLError.hpp>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>

namespace InboxSweepModule {

using InboxSweepModuleDomain::AttachmentSizeClass;
using InboxSweepModuleDomain::MailKind;
using InboxSweepModuleDomain::MailKindSet;
using MailboxGateway::GmailAttachmentModel;
using MailboxGateway::GmailMessageModel;
namespace Unicode = Platform::Foundation::Unicode;

namespace {

constexpr std::string_view translationFile = "InboxSweepModule/GmailMailTranslation";
constexpr std::int64_t inlineImageByteBound = 4 * 1'048'576;

const std::unordered_map<std::string_view, MailKind>& labelKinds() {
    static const std::unordered_map<std::string_view, MailKind> table{
        {"CATEGORY_PERSONAL", MailKind::primary},
        {"CATEGORY_SOCIAL", MailKind::social},
        {"CATEGORY_PROMOTIONS", MailKind::promotions},
        {"CATEGORY_UPDATES", MailKind::updates},
        {"CATEGORY_FORUMS", MailKind::forums},
        {"INBOX", MailKind::inbox},
        {"SENT", MailKind::sent},
        {"DRAFT", MailKind::draft},
        {"SPAM", MailKind::spam},
        {"TRASH", MailKind::trash},
        {"CHAT", MailKind::chat},
        {"UNREAD", MailKind::unread},
        {"STARRED", MailKind::starred},
        {"IMPORTANT", MailKind::important},
    };
    return table;
}

const std::unordered_map<std::string_view, std::string_view>& namedReferences() {
    static const std::unordered_map<std::string_view, std::string_view> table{
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\u00A0"},
    };
    return table;
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// Whether `text` holds `needle` at `at`, ASCII letters compared without case and other bytes exactly.
bool matchesAt(std::string_view text, std::size_t at, std::string_view needle) {
    if (text.size() - at < needle.size()) {
        return false;
    }
    for (std::size_t i = 0; i < needle.size(); ++i) {
        if (asciiLower(text[at + i]) != asciiLower(needle[i])) {
            return false;
        }
    }
    return true;
}

bool containsIgnoringCase(std::string_view text, std::string_view needle) {
    if (needle.size() > text.size()) {
        return false;
    }
    for (std::size_t at = 0; at + needle.size() <= text.size(); ++at) {
        if (matchesAt(text, at, needle)) {
            return true;
        }
    }
    return false;
}

/// Digits of `radix` (10 or 16) read as an unsigned 32-bit number; none for empty, unreadable or too large digits.
std::optional<std::uint32_t> unsigned32(std::string_view digits, unsigned radix) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : digits) {
        unsigned digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (radix == 16 && c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (radix == 16 && c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        value = value * radix + digit;
        if (value > 0xFFFF'FFFFULL) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint32_t>(value);
}

std::optional<std::string> decodeReference(std::string_view name) {
    std::optional<std::uint32_t> value;
    if (name.starts_with("#x") || name.starts_with("#X")) {
        value = unsigned32(name.substr(2), 16);
    } else if (name.starts_with("#")) {
        value = unsigned32(name.substr(1), 10);
    } else {
        const auto found = namedReferences().find(name);
        if (found == namedReferences().end()) {
            return std::nullopt;
        }
        return std::string(found->second);
    }
    if (!value || *value >= 0x110000 || (*value >= 0xD800 && *value <= 0xDFFF)) {
        return std::nullopt;
    }
    std::string out;
    Unicode::appendScalar(out, static_cast<char32_t>(*value));
    return out;
}

template <typename Failure> Failure toFailure(const MailFailure& failure) {
    switch (failure.kind) {
    case MailFailure::Case::failed:
        break;
    case MailFailure::Case::rateLimited:
        return Failure::rateLimited();
    case MailFailure::Case::unauthorized:
        return Failure::unauthorized();
    case MailFailure::Case::cancelled:
        return Failure::cancelled();
    }
    return Failure::failed(failure.reason);
}

MailFailure failed(std::string reason) {
    return {MailFailure::Case::failed, std::move(reason)};
}

MailFailure ofKind(const MailboxGateway::GmailFailureKind& kind) {
    using K = MailboxGateway::GmailFailureKind;
    return std::visit(
        [](const auto& value) -> MailFailure {
            using V = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<V, K::RateLimited>) {
                return {MailFailure::Case::rateLimited, {}};
            } else if constexpr (std::is_same_v<V, K::AuthInvalid>) {
                return {MailFailure::Case::unauthorized, {}};
            } else if constexpr (std::is_same_v<V, K::Network>) {
                return failed("network");
            } else if constexpr (std::is_same_v<V, K::LocalFailure>) {
                return failed("local_storage");
            } else if constexpr (std::is_same_v<V, K::Parsing>) {
                return failed("parsing");
            } else {
                return value.statusCode ? failed("http_" + std::to_string(*value.statusCode))
                                        : failed("provider_error");
            }
        },
        kind.value());
}

} // namespace

InboxSweepModuleDomain::MailProviderError MailFailure::providerError() const {
    return toFailure<InboxSweepModuleDomain::MailProviderError>(*this);
}

InboxSweepModuleDomain::MailActionError MailFailure::actionError() const {
    return toFailure<InboxSweepModuleDomain::MailActionError>(*this);
}

InboxSweepModuleDomain::Mail makeMail(const GmailMessageModel& message,
                                      const std::optional<std::string>& fallbackSenderAddress) {
    std::string address;
    if (message.senderEmail() && !message.senderEmail()->empty()) {
        address = *message.senderEmail();
    } else if (fallbackSenderAddress) {
        address = *fallbackSenderAddress;
    }
    return InboxSweepModuleDomain::Mail(
        InboxSweepModuleDomain::MailID(message.id()),
        InboxSweepModuleDomain::Sender(Unicode::lowercased(address), senderDisplayName(message.from())),
        normalizedSubject(message.subject()),
        message.parsedDate().value_or(Platform::Foundation::Date::fromTimeIntervalSince1970(0)),
        message.sizeEstimate().value_or(0), decodingHTMLEntities(message.snippet()), mailAttachments(message),
        message.to(), mailKinds(message), attachmentSizeClass(message), unsubscribeCapability(message),
        listIdentity(message));
}

MailKindSet mailKinds(const GmailMessageModel& message) {
    MailKindSet kinds;
    for (const auto& label : message.labelIds()) {
        const auto found = labelKinds().find(label);
        if (found != labelKinds().end()) {
            kinds.insert(found->second);
        }
    }
    if (isNoReplyAddress(message.senderEmail())) {
        kinds.insert(MailKind::noReply);
    }
    return kinds;
}

std::vector<InboxSweepModuleDomain::MailAttachment> mailAttachments(const GmailMessageModel& message) {
    std::vector<InboxSweepModuleDomain::MailAttachment> attachments;
    attachments.reserve(message.attachments().size());
    for (const auto& part : message.attachments()) {
        attachments.emplace_back(part.filename().value_or(""), part.sizeBytes(),
                                 InboxSweepModuleDomain::MailAttachmentFileType(part.mimeType(), part.filename()));
    }
    return attachments;
}

AttachmentSizeClass attachmentSizeClass(const GmailMessageModel& message) {
    if (!message.hasAttachments() || message.attachmentCount() <= 0) {
        return AttachmentSizeClass::withoutAttachments;
    }
    return AttachmentSizeClass::ofTotalBytes(message.attachmentTotalBytes());
}

InboxSweepModuleDomain::MailUnsubscribeCapability unsubscribeCapability(const GmailMessageModel& message) {
    const auto capability = MailboxGateway::UnsubscribeCapability::classify(message);
    if (capability.endpoint()) {
        return InboxSweepModuleDomain::MailUnsubscribeCapability::oneClick(*capability.endpoint());
    }
    return message.listUnsubscribe() ? InboxSweepModuleDomain::MailUnsubscribeCapability::manual()
                                     : InboxSweepModuleDomain::MailUnsubscribeCapability::unavailable();
}

InboxSweepModuleDomain::MailingListIdentity listIdentity(const GmailMessageModel& message) {
    using InboxSweepModuleDomain::MailingListIdentity;
    if (!message.hasListIDInformation()) {
        return MailingListIdentity::unknown();
    }
    if (!message.listID() || message.listID()->empty()) {
        return MailingListIdentity::absent();
    }
    return MailingListIdentity::known(MailingListIdentity::Token(Unicode::lowercased(*message.listID())));
}

std::optional<std::string> senderDisplayName(const std::optional<std::string>& fromHeader) {
    if (!fromHeader) {
        return std::nullopt;
    }
    const auto bracket = fromHeader->find('<');
    if (bracket == std::string::npos) {
        return std::nullopt;
    }
    auto name = Unicode::trimmingWhitespaceAndNewlines(std::string_view(*fromHeader).substr(0, bracket));
    name = Unicode::trimming(name, [](char32_t c) { return c == U'"' || c == U'\''; });
    if (name.empty()) {
        return std::nullopt;
    }
    return std::string(name);
}

std::string normalizedSubject(const std::optional<std::string>& subject) {
    if (!subject) {
        return {};
    }
    const std::string_view text(*subject);
    // Most subjects are one line of ASCII: no byte of a line break, nor of a multi-byte one.
    if (std::ranges::none_of(text, [](char c) { return (c >= '\n' && c <= '\r') || (c & 0x80) != 0; })) {
        return std::string(Unicode::trimming(text, Unicode::isWhitespace));
    }
    std::string result;
    std::size_t lineStart = 0;
    std::size_t offset = 0;
    const auto takeLine = [&](std::size_t end) {
        const auto line = Unicode::trimming(text.substr(lineStart, end - lineStart), Unicode::isWhitespace);
        if (!line.empty()) {
            if (!result.empty()) {
                result += ' ';
            }
            result += line;
        }
    };
    while (offset < text.size()) {
        const std::size_t start = offset;
        const char32_t scalar = Unicode::detail::decodeScalar(text, offset);
        if (Unicode::isNewline(scalar)) {
            takeLine(start);
            lineStart = offset;
        }
    }
    takeLine(text.size());
    return result;
}

std::string decodingHTMLEntities(std::string_view text) {
    if (text.find('&') == std::string_view::npos) {
        return std::string(text);
    }
    std::string result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '&') {
            const auto next = std::min(text.find('&', i), text.size());
            result.append(text.substr(i, next - i));
            i = next;
            continue;
        }
        const auto semicolon = text.find(';', i + 1);
        if (semicolon != std::string_view::npos) {
            if (auto decoded = decodeReference(text.substr(i + 1, semicolon - i - 1))) {
                result += *decoded;
                i = semicolon + 1;
                continue;
            }
        }
        result += '&';
        ++i;
    }
    return result;
}

bool isNoReplyAddress(const std::optional<std::string>& address) {
    if (!address) {
        return false;
    }
    std::string_view text(*address);
    const auto first = text.find_first_not_of('@');
    if (first == std::string_view::npos) {
        return false;
    }
    text.remove_prefix(first);
    const auto local = text.substr(0, text.find('@'));
    std::string folded;
    for (const char c : Unicode::lowercased(local)) {
        if (c != '.' && c != '-' && c != '_') {
            folded += c;
        }
    }
    return folded.starts_with("noreply") || folded.starts_with("donotreply");
}

std::optional<std::string> inlineImageSkipReason(const GmailAttachmentModel& part) {
    if (!part.contentID() || part.contentID()->empty()) {
        return "no Content-ID";
    }
    if (!part.inlineData() || part.inlineData()->empty()) {
        return "no bytes";
    }
    const auto count = static_cast<std::int64_t>(part.inlineData()->size());
    if (count > inlineImageByteBound) {
        return "over the size bound at " + std::to_string(count) + " bytes";
    }
    if (part.mimeType() && Unicode::lowercased(*part.mimeType()).starts_with("image/")) {
        return std::nullopt;
    }
    return "not an image";
}

std::optional<std::string> htmlBodyWithInlineImages(const GmailMessageModel& message,
                                                    const Platform::LogKit::LogCategory& category) {
    if (!message.bodyHTML()) {
        return std::nullopt;
    }
    const std::string& body = *message.bodyHTML();
    if (!containsIgnoringCase(body, "cid:")) {
        return body;
    }
    struct Candidate {
        std::string reference;
        const GmailAttachmentModel* part;
    };
    std::vector<Candidate> candidates;
    for (const auto& part : message.attachments()) {
        if (!inlineImageSkipReason(part)) {
            candidates.push_back({"cid:" + *part.contentID(), &part});
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.reference.size() > b.reference.size(); });
    std::size_t expected = body.size();
    for (const auto& candidate : candidates) {
        expected += candidate.part->mimeType().value_or("image/png").size() + 13 +
                    (candidate.part->inlineData()->size() + 2) / 3 * 4;
    }

    // One pass over the body: a data URI written in is never searched again. A part referred to again is copied
    // from where it was first written.
    struct Written {
        std::size_t offset;
        std::size_t length;
    };
    std::vector<std::optional<Written>> written(candidates.size());
    std::string result;
    result.reserve(expected);
    std::size_t at = 0;
    while (at < body.size()) {
        std::optional<std::size_t> match;
        if (asciiLower(body[at]) == 'c' && matchesAt(body, at, "cid:")) {
            for (std::size_t i = 0; i < candidates.size() && !match; ++i) {
                if (matchesAt(body, at, candidates[i].reference)) {
                    match = i;
                }
            }
        }
        if (!match) {
            result += body[at++];
            continue;
        }
        auto& done = written[*match];
        if (done) {
            result.append(result, done->offset, done->length);
        } else {
            const auto& part = *candidates[*match].part;
            const auto offset = result.size();
            result += "data:";
            result += part.mimeType().value_or("image/png");
            result += ";base64,";
            Platform::Foundation::appendBase64Encoded(result, part.inlineData()->bytes());
            done = Written{offset, result.size() - offset};
        }
        at += candidates[*match].reference.size();
    }

    for (const auto& part : message.attachments()) {
        if (!part.contentID() || part.contentID()->empty()) {
            continue;
        }
        const auto reason = inlineImageSkipReason(part);
        if (reason && containsIgnoringCase(result, "cid:" + *part.contentID())) {
            Platform::LogKit::log(
                Platform::LogKit::LogLevel::warning, category,
                [&] {
                    return "Email Preview: an inline part was not written into the body (partId=" + part.partId() +
                           ", bytes=" + std::to_string(part.sizeBytes()) + ", reason: " + *reason + ")";
                },
                0, true, translationFile);
        }
    }
    return result;
}

MailFailure mailFailure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Platform::Concurrency::CancellationError&) {
        return {MailFailure::Case::cancelled, {}};
    } catch (const Platform::HTTP::URLError& failure) {
        if (failure.code() == Platform::HTTP::URLError::Code::cancelled) {
            return {MailFailure::Case::cancelled, {}};
        }
    } catch (const MailboxGateway::GmailAPIClientError& failure) {
        if (std::holds_alternative<MailboxGateway::GmailAPIClientError::SessionInvalid>(failure.value())) {
            return {MailFailure::Case::unauthorized, {}};
        }
        return {MailFailure::Case::rateLimited, {}};
    } catch (const MailboxGateway::GmailFailureKindCarrying& carrying) {
        return ofKind(carrying.gmailFailureKind());
    } catch (...) {
    }
    return failed("provider_error");
}

InboxSweepModuleDomain::BatchProgress makeBatchProgress(const MailboxGateway::GmailBatchProgress& progress,
                                                        const std::vector<std::string>& requestedIDs) {
    InboxSweepModuleDomain::BatchProgress result;
    result.total = progress.total;
    if (!progress.outcome) {
        return result;
    }
    const auto& outcome = *progress.outcome;
    for (const auto& id : requestedIDs) {
        if (outcome.succeededIDs.contains(id) || outcome.skippedAlreadyProcessed.contains(id)) {
            result.processed.emplace_back(id);
        }
        if (outcome.failedIDs.contains(id)) {
            result.rejected.emplace_back(id);
        }
    }
    return result;
}

InboxSweepModuleDomain::UnsubscribeOutcome
makeUnsubscribeOutcome(const MailboxGateway::GmailUnsubscribeOutcomes& outcomes,
                       const std::vector<InboxSweepModuleDomain::Sender>& senders) {
    using InboxSweepModuleDomain::UnsubscribeResult;
    using Case = MailboxGateway::GmailUnsubscribeOutcome::Case;
    InboxSweepModuleDomain::UnsubscribeOutcome result;
    for (const auto& sender : senders) {
        const auto found = outcomes.find(sender.address());
        auto value = UnsubscribeResult::unanswered("no_outcome");
        if (found != outcomes.end()) {
            switch (found->second.value()) {
            case Case::failed:
                value = UnsubscribeResult::failed(found->second.reason());
                break;
            case Case::unanswered:
                value = UnsubscribeResult::unanswered(found->second.reason());
                break;
            case Case::unsubscribed:
                value = UnsubscribeResult::unsubscribed();
                break;
            case Case::unavailable:
                value = UnsubscribeResult::unavailable();
                break;
            }
        }
        result.perSender.erase(sender);
        result.perSender.emplace(sender, std::move(value));
    }
    return result;
}

} // namespace InboxSweepModule
