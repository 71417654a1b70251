/*
 * Drives the editor mostly with stub detectors whose findings are fixed, so that each expected
 * result follows from ranges, types and detector order alone. The helpers build matches and reduce
 * the settled findings to detector name and range. The JSON test compares whole documents with
 * stored files, and the last test runs the real default detectors.
 */
#include "DetectorTestSupport.hpp"

#include <RuvoPIIDetection/PIIEditor.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace RuvoPIIDetection;
using Testing::StubDetector;

// Without a text, the match gets one filler letter per byte, so its character count equals its
// range length. A text passed in can make the two differ, which the length case relies on. The
// detector name stays empty because StubDetector fills in its own.
PIIMatch match(PIIType type, std::size_t start, std::size_t end, std::string text = {}) {
    if (text.empty()) {
        text = std::string(end - start, 'x');
    }
    return {type, {start, end}, std::move(text), ""};
}

std::shared_ptr<const PIIDetector> stub(std::string name, std::vector<PIIMatch> matches) {
    return std::make_shared<StubDetector>(std::move(name), std::move(matches));
}

// Leaves out type and text: the detector name tells which of two competing findings won.
struct Survivor {
    std::string detector;
    std::size_t start;
    std::size_t end;
    friend bool operator==(const Survivor&, const Survivor&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Survivor& s) {
        return out << s.detector << "[" << s.start << ", " << s.end << ")";
    }
};

std::vector<Survivor> survivors(const PIIEditor& editor) {
    std::vector<Survivor> result;
    // The stubs ignore the text; 60 letters are simply enough to contain the ranges in the table,
    // which end at 40 at the latest.
    for (const auto& m : editor.detectPII(std::string(60, 'x'))) {
        result.push_back({m.detectorName, m.range.lowerBound, m.range.upperBound});
    }
    return result;
}

TEST(PIIEditor, AnEmptyDetectorListFindsNothing) {
    const PIIEditor editor(PIIEditor::Detectors{});
    EXPECT_TRUE(editor.detectPII("jane@example.com /home/jane").empty());
    EXPECT_TRUE(editor.analyzePII("jane@example.com").empty());
    EXPECT_EQ(editor.redactPII("jane@example.com", RedactionStrategy::placeholder()), "jane@example.com");
}

TEST(PIIEditor, SettlesOverlapsByStartThenPriorityThenLength) {
    struct Case {
        std::string name;
        PIIEditor::Detectors detectors;
        std::vector<Survivor> survivors;
    };
    // Each case isolates one rule. The secret (10) beats the URL (90) although it covers 15 bytes
    // against 35. The two name types share priority 70, so 10 characters beat 5. Path and file
    // name share priority 20 and length 8, which leaves the detector order. The URL from 0 beats
    // the email from 10 despite its weaker priority, because the start is compared first.
    const std::vector<Case> cases = {
        {"same start: priority before length",
         {stub("U", {match(PIIType::url, 5, 40)}), stub("S", {match(PIIType::secret, 5, 20)})},
         {{"S", 5, 20}}},
        {"same start and priority: longer",
         {stub("P", {match(PIIType::properName, 0, 5)}), stub("N", {match(PIIType::personName, 0, 10)})},
         {{"N", 0, 10}}},
        {"all equal: the earlier detector",
         {stub("A", {match(PIIType::path, 0, 8)}), stub("B", {match(PIIType::filename, 0, 8)})},
         {{"A", 0, 8}}},
        {"earlier start wins",
         {stub("E", {match(PIIType::email, 10, 25)}), stub("U", {match(PIIType::url, 0, 30)})},
         {{"U", 0, 30}}},
        {"a chain keeps the first and the third",
         {stub("A", {match(PIIType::url, 0, 10), match(PIIType::url, 5, 15), match(PIIType::url, 12, 20)})},
         {{"A", 0, 10}, {"A", 12, 20}}},
        {"touching ranges both stay",
         {stub("A", {match(PIIType::url, 5, 9)}), stub("B", {match(PIIType::email, 0, 5)})},
         {{"B", 0, 5}, {"A", 5, 9}}},
        // Length counts characters, not bytes: four ASCII letters beat three "é" of six bytes.
        {"length in characters",
         {stub("A", {match(PIIType::path, 0, 6, "\u00E9\u00E9\u00E9")}), stub("B", {match(PIIType::path, 0, 4)})},
         {{"B", 0, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(survivors(PIIEditor(c.detectors)), c.survivors);
    }
}

TEST(PIIEditor, RedactsFrontToBackAndExcludesKindsBeforeSettling) {
    const std::string text = "mail jane@example.com now";
    const auto email = PIIMatch{PIIType::email, {5, 21}, "jane@example.com", ""};
    const auto url = PIIMatch{PIIType::url, {10, 21}, "example.com", ""};
    // The URL lies inside the email and starts later, so with nothing excluded only the email is
    // replaced.
    const PIIEditor all({{stub("E", {email}), stub("U", {url})}});
    EXPECT_EQ(all.redactPII(text, RedactionStrategy::placeholder()), "mail [EMAIL] now");
    // Both spaces around the address remain, since removal closes up nothing.
    EXPECT_EQ(all.redactPII(text, RedactionStrategy::remove()), "mail  now");
    // The text has 25 bytes; taking out the 16 of the address and adding 12 hash digits gives 21.
    EXPECT_EQ(all.redactPII(text, RedactionStrategy::hash()).size(), text.size() - 16 + 12);

    // Once emails are excluded, the URL at [10, 21) has no rival, and "jane@" before it stays in
    // the text.
    const PIIEditor withoutEmail({{stub("E", {email}), stub("U", {url})}}, {{PIIType::email}});
    EXPECT_EQ(withoutEmail.redactPII(text, RedactionStrategy::placeholder()), "mail jane@[URL] now");
    const auto analysis = withoutEmail.analyzePII(text);
    // Ends the test here if the grouping is wrong, before `at` could throw for a missing type.
    ASSERT_EQ(analysis.size(), 1u);
    EXPECT_EQ(analysis.at(PIIType::url).size(), 1u);

    // Touching findings: the two replacements follow each other directly.
    const PIIEditor touching({{stub("A", {match(PIIType::email, 0, 5), match(PIIType::url, 5, 9)})}});
    // [0, 5) and [5, 9) are replaced back to back, and the one byte after them, "j", is copied as
    // the tail.
    EXPECT_EQ(touching.redactPII("abcdefghij", RedactionStrategy::placeholder()), "[EMAIL][URL]j");
}

// Trailing newlines are cut so that a stored file may end with one although the written JSON does
// not. A file that cannot be opened yields an empty string, which makes the comparison fail.
std::string golden(const std::string& name) {
    std::ifstream file(std::string(RUVO_TEST_DIR) + "/Golden/" + name);
    std::stringstream content;
    content << file.rdbuf();
    std::string text = content.str();
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

TEST(PIIEditor, RedactsTheTextValuesOfJSONDocuments) {
    // A stub that finds the e-mail address wherever it stands in a text.
    class EmailStub final : public PIIDetector {
    public:
        std::string_view name() const override { return "EmailStub"; }
        std::vector<PIIType> detectedTypes() const override { return {PIIType::email}; }
        std::vector<PIIMatch> detect(std::string_view text) const override {
            const std::string_view address = "jane@example.com";
            // Finds the first occurrence only, which is enough because no single string in the
            // test holds the address twice.
            const auto at = text.find(address);
            if (at == std::string_view::npos) {
                return {};
            }
            return {{PIIType::email, {at, at + address.size()}, std::string(address), "EmailStub"}};
        }
    };
    const PIIEditor editor({{std::make_shared<EmailStub>()}});
    // The address appears both as a key and inside values, to show that only values change. The
    // fraction, the negative number and 1e300 check that numbers pass through the rewrite, and the
    // unsorted keys check the sorting.
    const std::string document = R"({"zeta": "to jane@example.com", "jane@example.com": [1, 2.5, true, null, )"
                                 R"("a/b jane@example.com"], "alpha": {"n": -7, "big": 1e300, "s": "plain"}})";
    EXPECT_EQ(editor.redactPIIInJSON(document, RedactionStrategy::placeholder(), false),
              golden("redacted-compact.json"));
    EXPECT_EQ(editor.redactPIIInJSON(document, RedactionStrategy::placeholder(), true), golden("redacted-pretty.json"));
    // Removing the whole content leaves an empty string in the array; the element itself is not
    // dropped.
    EXPECT_EQ(editor.redactPIIInJSON("[\"jane@example.com\"]", RedactionStrategy::remove(), false), "[\"\"]");
    // Scalars at the top, truncated input and empty input all give no result rather than an
    // exception.
    EXPECT_EQ(editor.redactPIIInJSON("42", RedactionStrategy::placeholder(), false), std::nullopt);
    EXPECT_EQ(editor.redactPIIInJSON("\"jane@example.com\"", RedactionStrategy::placeholder(), false), std::nullopt);
    EXPECT_EQ(editor.redactPIIInJSON("{\"a\": ", RedactionStrategy::placeholder(), false), std::nullopt);
    EXPECT_EQ(editor.redactPIIInJSON("", RedactionStrategy::placeholder(), false), std::nullopt);
}

// The sequence is checked as well as the names, because it decides ties between otherwise equal
// findings. In the card example, a credit card has priority 10 and an ID number 45, so at the same
// start the card placeholder is the one shown.
TEST(PIIEditor, TheDefaultSetIsTheTenDetectorsInOrder) {
    const PIIEditor editor;
    std::vector<std::string> names;
    for (const auto& detector : editor.detectors()) {
        names.emplace_back(detector->name());
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"RegexDetector", "DataDetectorBasedDetector", "NERDetector",
                                        "HomeDirectoryDetector", "PathDetector", "FilenameDetector", "SecretDetector",
                                        "IBANDetector", "IDNumberDetector", "CapitalizedCyrillicNameDetector"}));
    // The card number is found by both card patterns and the ID-number pattern; one finding survives.
    EXPECT_EQ(
        editor.redactPII("Pay with 4111111111111111 to GB82 WEST 1234 5698 7654 32.", RedactionStrategy::placeholder()),
        "Pay with [CREDIT_CARD] to [IBAN].");
}

} // namespace
