/*
 * Builds an error from a provider's JSON answer and sorts it by HTTP status alone, so nothing in
 * the body affects the failure kind.
 */
#include <MailboxGateway/Transport/GmailAPIError.hpp>

#include <MailboxGateway/Transport/ErrorBody.hpp>

namespace MailboxGateway {

using Platform::Foundation::JSONObject;
using Platform::Foundation::JSONValue;

GmailFailureKind GmailAPIError::gmailFailureKind() const {
    if (statusCode_ == 429) {
        return GmailFailureKind::rateLimited();
    }
    if (statusCode_ == 401) {
        return GmailFailureKind::authInvalid();
    }
    // A 403 becomes other(403), whatever its message says.
    return GmailFailureKind::other(statusCode_);
}

std::optional<GmailAPIError> GmailAPIError::parse(const Platform::Foundation::Data& body, std::int64_t statusCode,
                                                  std::string_view serviceName) {
    const auto document = detail::ErrorBody::read(body);
    if (!document) {
        return std::nullopt;
    }
    const JSONValue* message = document->error().find("message");
    // A missing or non-string message rejects the whole body, even if its details hold a link.
    if (!message || !message->stringValue()) {
        return std::nullopt;
    }
    std::optional<std::string> activationURL;
    for (const JSONObject* detail : document->objects("details")) {
        const JSONValue* metadata = detail->find("metadata");
        const JSONObject* fields = metadata ? metadata->objectValue() : nullptr;
        const JSONValue* service = fields ? fields->find("service") : nullptr;
        // The null checks must precede the dereference; entries lacking metadata or a string
        // service are skipped like those of another service.
        if (!service || !service->stringValue() || *service->stringValue() != serviceName) {
            continue;
        }
        if (const JSONValue* url = fields->find("activationUrl"); url && url->stringValue()) {
            activationURL = *url->stringValue();
        }
        // The first matching entry ends the search even without a link, so a later match cannot
        // supply one.
        break;
    }
    return GmailAPIError(statusCode, *message->stringValue(), std::move(activationURL));
}

} // namespace MailboxGateway
