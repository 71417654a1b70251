/*
 * Decides whether chat text is withheld whole or redacted, by searching for secret words before
 * the editor sees the text.
 */
#include <RuvoPIIDetection/ChatTextFilter.hpp>

namespace RuvoPIIDetection {
namespace {

// The first pattern allows no letter or digit on either side of a word, so "token" matches and
// "tokenizer" doesn't. The other two take a bare key, code or pin, or its Ukrainian form, only
// before a sign or word that introduces a value: "code: 1234" matches, but the look-behind rules
// out "zip code: 1234".
std::shared_ptr<const PatternMatcher> compileSecretWords() {
    return std::make_shared<const PatternMatcher>(
        std::initializer_list<std::string_view>{
            R"re((?<![\p{L}\p{N}])(?:pass(?:word|wd|code|phrase|key)s?|pwd|credentials?|tokens?|secrets?|otp|2fa|(?:api|license|licence|activation|private|recovery|secret|product)[ _-]?keys?|(?:wi[ -]?fi|network|security|access|unlock|lock|door|router)[ _-]?(?:keys?|codes?|pins?|passwords?)|logins?(?![ -]?items?)|логін\p{L}*(?![ -]?айтем)|seed phrase|pin[ -]?code|(?:my|the) pin|verification code|парол\p{L}*|токен\p{L}*|секрет\p{L}*|пін[ -]?код\p{L}*|ключ(?:а|у|ем|ом|і|ів|ами)?|код\p{L}* (?:підтвердження|активації|з смс|із смс|від|доступу|розблокування|безпеки|домофону|дверей))(?![\p{L}\p{N}]))re",
            R"re((?<!\b(?:error|exit|status|zip|promo|country|area|source|qr|bar)[ -])\b(?:key|code|pin)(?:\s+is\b|\s*[=:]))re",
            R"re((?<!(?:qr|штрих|статус|промо)[ -])(?<![\p{L}\p{N}])(?:код|пін)\s*(?:[=:—–]|це(?![\p{L}\p{N}])))re",
        },
        PatternMatcher::Options::caseInsensitive);
}

} // namespace

// Each construction compiles the patterns anew, so copying a filter costs less than building
// another.
ChatTextFilter::ChatTextFilter(std::shared_ptr<const PIIEditor> editor)
    : editor_(std::move(editor)), secretWords_(compileSecretWords()) {}

bool ChatTextFilter::mentionsSecret(std::string_view text) const {
    return secretWords_->matchesAny(text);
}

std::string ChatTextFilter::filtered(std::string_view text) const {
    if (mentionsSecret(text)) {
        return std::string(withheld);
    }
    return editor_->redactPII(text, RedactionStrategy::placeholder());
}

} // namespace RuvoPIIDetection
