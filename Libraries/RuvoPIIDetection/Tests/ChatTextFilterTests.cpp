/*
 * Checks the chat filter in two stages: first which texts count as mentioning a secret, then what
 * becomes of a text. A text with such a mention is replaced as a whole by the withheld marker, and
 * other texts go through the editor with placeholders. Editors without detectors isolate the word
 * patterns, a stub detector counts its calls, and the default editor covers the whole chain.
 */
#include "DetectorTestSupport.hpp"

#include <RuvoPIIDetection/ChatTextFilter.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace RuvoPIIDetection;
using Testing::StubDetector;

TEST(ChatTextFilter, TheSecretWordPatternsAllCompile) {
    const ChatTextFilter filter(std::make_shared<PIIEditor>(PIIEditor::Detectors{}));
    // This has to be an assertion that ends the test, since the next line indexes the third
    // pattern.
    ASSERT_EQ(filter.secretWords().patterns().size(), 3u);
    EXPECT_TRUE(filter.secretWords().patterns()[2].pattern.starts_with("(?<!(?:qr|"));
    EXPECT_EQ(ChatTextFilter::withheld, "[REDACTED_SECRET]");
}

TEST(ChatTextFilter, MentionsOfSecretsInEnglishAndUkrainian) {
    const ChatTextFilter filter(std::make_shared<PIIEditor>(PIIEditor::Detectors{}));
    struct Case {
        std::string text;
        bool secret;
    };
    // The false rows mark the limits of the patterns. A keyword inside a longer word does not
    // count, as in "passwordless" or "keychain", and "code" followed by a value counts except
    // after words such as "zip", "error", "promo" or "country". Likewise "my login" counts while
    // "login items" does not.
    const Case cases[] = {
        {"", false},
        {"my password: hunter2", true},
        {"PassWord: x", true},
        {"both passwords are old", true},
        {"compassword and passwordless", false},
        {"the api key expired", true},
        {"wi-fi password please", true},
        {"router pin", true},
        {"key: 1234", true},
        {"the code is 4411", true},
        {"code=9", true},
        {"keychain access", false},
        {"zip code: 02139", false},
        {"error code: 5", false},
        {"promo code: SPRING", false},
        {"country-code: 44", false},
        {"login items are slow", false},
        {"login-item", false},
        {"my login", true},
        {"two logins", true},
        {"the pin", true},
        {"otp", true},
        {"seed phrase", true},
        // Ukrainian: password, PIN code, key forms, code with a following word, code or PIN with "=", ":" or "це".
        {"\u043C\u0456\u0439 \u043F\u0430\u0440\u043E\u043B\u044C 123", true},
        {"\u041F\u0430\u0440\u043E\u043B\u0456 \u0437\u043C\u0456\u043D\u0435\u043D\u043E", true},
        {"\u043F\u0456\u043D-\u043A\u043E\u0434 \u0432\u0456\u0434 \u043A\u0430\u0440\u0442\u043A\u0438", true},
        {"\u0434\u0430\u0439 \u043A\u043B\u044E\u0447\u0430", true},
        {"\u043A\u043B\u044E\u0447\u043A\u0430", false},
        {"\u043A\u043E\u0434 \u043F\u0456\u0434\u0442\u0432\u0435\u0440\u0434\u0436\u0435\u043D\u043D\u044F", true},
        {"\u043A\u043E\u0434: 5531", true},
        {"\u043F\u0456\u043D \u2014 1234", true},
        {"\u043A\u043E\u0434 \u0446\u0435 7788", true},
        {"\u043A\u043E\u0434 \u0446\u0435\u0439", false},
        {"qr \u043A\u043E\u0434: 1", false},
        {"\u0448\u0442\u0440\u0438\u0445-\u043A\u043E\u0434: 1", false},
        {"\u043F\u0440\u043E\u043C\u043E \u043A\u043E\u0434: A1", false},
        {"\u043B\u043E\u0433\u0456\u043D \u0430\u0439\u0442\u0435\u043C\u0438", false},
        {"\u043C\u0456\u0439 \u043B\u043E\u0433\u0456\u043D", true},
        {"\u043A\u043E\u0434 \u0443 \u0441\u043A\u0440\u0438\u043F\u0442\u0456", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(filter.mentionsSecret(c.text), c.secret) << c.text;
    }
}

TEST(ChatTextFilter, WithholdsSecretsWithoutRunningTheEditorAndRedactsTheRest) {
    // The stub reports [5, 21) for every text: "mail " takes 5 bytes and the address 16.
    auto detector = std::make_shared<StubDetector>(
        "Stub", std::vector<PIIMatch>{{PIIType::email, {5, 21}, "jane@example.com", ""}});
    const auto editor = std::make_shared<PIIEditor>(PIIEditor::Detectors{detector});
    const ChatTextFilter filter(editor);

    EXPECT_EQ(filter.filtered("mail jane@example.com, password: hunter2"), "[REDACTED_SECRET]");
    // The text holds an address as well as a password, so zero calls show that the secret check
    // comes first and ends the work there.
    EXPECT_EQ(detector->calls, 0);

    const std::string text = "mail jane@example.com today";
    EXPECT_EQ(filter.filtered(text), "mail [EMAIL] today");
    EXPECT_EQ(filter.filtered(text), editor->redactPII(text, RedactionStrategy::placeholder()));
    const ChatTextFilter copy = filter;
    // PIIEditor defines no equality, so this compares pointers: a copied filter shares the editor.
    EXPECT_EQ(copy.editor(), filter.editor());

    const ChatTextFilter none(std::make_shared<PIIEditor>(PIIEditor::Detectors{}));
    EXPECT_EQ(none.filtered("nothing personal here"), "nothing personal here");
    EXPECT_EQ(none.filtered(""), "");
}

// The path contains a space and still becomes one placeholder that stops before the comma. In the
// closing words only the name is replaced, and the word before it stays.
TEST(ChatTextFilter, TheDefaultEditorRedactsPersonalDataInChatText) {
    const ChatTextFilter filter(std::make_shared<PIIEditor>());
    EXPECT_EQ(
        filter.filtered("Write to anna.k@example.com about /srv/reports/q3 final.pdf, \u0434\u044F\u043A\u0443\u044E "
                        "\u041E\u043B\u0435\u043D\u043E"),
        "Write to [EMAIL] about [PATH], \u0434\u044F\u043A\u0443\u044E [NAME]");
}

} // namespace
