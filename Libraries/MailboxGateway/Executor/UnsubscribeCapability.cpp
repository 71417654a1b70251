#include <MailboxGateway/Executor/UnsubscribeCapability.hpp>

#include <Platform/Foundation/URL.hpp>
#include <Platform/Foundation/Unicode.hpp>

namespace MailboxGateway {

namespace {

std::string_view trimmed(std::string_view text) {
    namespace Unicode = Platform::Foundation::Unicode;
    return Unicode::trimming(text, [](char32_t scalar) {
        return Unicode::isSeparator(scalar) || scalar == U'\t' || Unicode::isNewline(scalar);
    });
}

// Whether `text` begins with the scheme "https" in any case: a URL's scheme runs up to its first ':', so this is
// the scheme test, made before parsing, which costs far more and is wasted on the "mailto:" entries.
bool startsWithHTTPS(std::string_view text) {
    static constexpr std::string_view https = "https:";
    if (text.size() < https.size()) {
        return false;
    }
    for (std::size_t i = 0; i < https.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != https[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

UnsubscribeCapability UnsubscribeCapability::classify(const std::optional<std::string>& listUnsubscribe,
                                                      bool postOneClick) {
    if (!listUnsubscribe || !postOneClick) {
        return unavailable();
    }
    std::string_view rest = *listUnsubscribe;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        std::string_view piece = trimmed(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        if (piece.size() < 2 || piece.front() != '<' || piece.back() != '>') {
            continue;
        }
        piece = trimmed(piece.substr(1, piece.size() - 2));
        if (!startsWithHTTPS(piece)) {
            continue;
        }
        const auto url = Platform::Foundation::URL::parse(piece);
        if (!url) {
            continue;
        }
        const auto host = url->host();
        if (host && !host->empty()) {
            return oneClick(std::string(piece));
        }
    }
    return unavailable();
}

UnsubscribeCapability UnsubscribeCapability::classify(const GmailMessageModel& message) {
    return classify(message.listUnsubscribe(), message.listUnsubscribePostOneClick());
}

UnsubscribeCapability capability(const GmailUnsubscribeCandidate& candidate) {
    return UnsubscribeCapability::classify(candidate.listUnsubscribe, candidate.listUnsubscribePostOneClick);
}

} // namespace MailboxGateway
