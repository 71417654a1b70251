#include "DetectorTestSupport.hpp"

#include <RuvoPIIDetection/Detectors/FilenameDetector.hpp>
#include <RuvoPIIDetection/Detectors/IBANDetector.hpp>
#include <RuvoPIIDetection/Detectors/IDNumberDetector.hpp>
#include <RuvoPIIDetection/Detectors/KnownFileExtensions.hpp>
#include <RuvoPIIDetection/Detectors/PatternMatcher.hpp>
#include <RuvoPIIDetection/Detectors/RegexDetector.hpp>
#include <RuvoPIIDetection/Detectors/SecretDetector.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace RuvoPIIDetection;
using Testing::Hit;
using Testing::hitsOf;

struct PatternCase {
    std::string text;
    std::vector<Hit> hits;
};

void expectHits(const PIIDetector& detector, const std::vector<PatternCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(hitsOf(detector, c.text), c.hits);
    }
}

TEST(PatternMatcher, LeavesOutPatternsThatDoNotCompileAndKeepsTheOrder) {
    const PatternMatcher matcher({"b+", "(", "a+", "[z"}, PatternMatcher::Options::none);
    ASSERT_EQ(matcher.patterns().size(), 2u);
    EXPECT_EQ(matcher.patterns()[0].pattern, "b+");
    EXPECT_EQ(matcher.patterns()[1].pattern, "a+");
    // Pattern by pattern, each left to right.
    const auto hits = matcher.scan("aab b", PIIType::secret, "Test");
    std::vector<std::string> texts;
    for (const auto& hit : hits) {
        texts.push_back(hit.matchedText);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"b", "b", "aa"}));
    EXPECT_TRUE(PatternMatcher({"nope", "B"}, PatternMatcher::Options::caseInsensitive).matchesAny("a b"));
    EXPECT_FALSE(PatternMatcher({"nope", "B"}, PatternMatcher::Options::none).matchesAny("a b"));
    EXPECT_FALSE(PatternMatcher({"("}, PatternMatcher::Options::none).matchesAny("("));
    // Empty matches are never findings.
    EXPECT_TRUE(PatternMatcher({"x*"}, PatternMatcher::Options::none).scan("abc", PIIType::secret, "T").empty());
}

TEST(KnownFileExtensions, ListAlternationAndMembership) {
    EXPECT_EQ(KnownFileExtensions::all().size(), 69u);
    EXPECT_TRUE(KnownFileExtensions::alternation().starts_with("pdf|doc|docx|rtf|"));
    EXPECT_TRUE(KnownFileExtensions::alternation().ends_with("|photoslibrary|xcodeproj|backup"));
    EXPECT_TRUE(KnownFileExtensions::contains("PDF"));
    EXPECT_TRUE(KnownFileExtensions::contains("7z"));
    EXPECT_FALSE(KnownFileExtensions::contains("pdfx"));
    EXPECT_FALSE(KnownFileExtensions::contains(""));
}

TEST(RegexDetector, NumbersAndAddressesWithTheirChecks) {
    const RegexDetector detector;
    const std::string fullIPv6 = "2001:0db8:85a3:0000:0000:8a2e:0370:7334";
    expectHits(detector, {
                             {"", {}},
                             {"SSN 123-45-6789.", {{4, 15, "123-45-6789"}}},
                             {"123-00-4567", {{0, 11, "123-00-4567"}}},
                             {"123 45 6789", {{0, 11, "123 45 6789"}}},
                             {"000-12-3456 666-12-3456 912-34-5678 123-45-0000", {}},
                             // A valid 16-digit number is found by both card patterns, with equal ranges.
                             {"card 4111111111111111 ok", {{5, 21, "4111111111111111"}, {5, 21, "4111111111111111"}}},
                             {"card 4111111111111112", {}},
                             {"amex 378282246310005", {{5, 20, "378282246310005"}}},
                             {"4111-1111-1111-1111", {{0, 19, "4111-1111-1111-1111"}}},
                             {"ip 256.1.1.1", {}},
                             {"ip 192.168.0.1", {{3, 14, "192.168.0.1"}}},
                             {fullIPv6, {{0, fullIPv6.size(), fullIPv6}}},
                             // One ends in "::", the other begins with it.
                             {"fe80::1", {{0, 6, "fe80::"}, {4, 7, "::1"}}},
                             {"mac 00:1A:2b:3C:4d:5E", {{4, 21, "00:1A:2b:3C:4d:5E"}}},
                             {"mac 00-1a-2b-3c-4d-5e", {{4, 21, "00-1a-2b-3c-4d-5e"}}},
                         });
}

TEST(RegexDetector, CardAndSocialSecurityChecks) {
    // Public Luhn test numbers pass; a changed digit fails.
    for (const std::string number :
         {"4111111111111111", "5555555555554444", "378282246310005", "6011111111111117", "4012888888881881"}) {
        EXPECT_TRUE(RegexDetector::isValidCardNumber(number)) << number;
        std::string changed = number;
        changed.back() = changed.back() == '9' ? '0' : static_cast<char>(changed.back() + 1);
        EXPECT_FALSE(RegexDetector::isValidCardNumber(changed)) << changed;
    }
    EXPECT_FALSE(RegexDetector::isValidCardNumber("000000000000"));         // 12 digits
    EXPECT_TRUE(RegexDetector::isValidCardNumber("0000000000000"));         // 13
    EXPECT_FALSE(RegexDetector::isValidCardNumber("00000000000000000000")); // 20
    EXPECT_TRUE(RegexDetector::isValidCardNumber("4111 1111 1111 1111"));   // separators do not count
    EXPECT_TRUE(RegexDetector::isValidCardNumber("\u0664111111111111111")); // a digit of another script
    EXPECT_TRUE(RegexDetector::isValidSocialSecurityNumber("899-99-9999"));
    EXPECT_FALSE(RegexDetector::isValidSocialSecurityNumber("12345678"));
    EXPECT_FALSE(RegexDetector::isValidSocialSecurityNumber("1234567890"));
}

TEST(IBANDetector, ReportsWholeValidNumbersInUpperCase) {
    const IBANDetector detector;
    const std::string grouped = "GB82 WEST 1234 5698 7654 32";
    expectHits(detector, {
                             {"", {}},
                             {"IBAN: " + grouped + ".", {{6, 6 + grouped.size(), grouped}}},
                             {"GB82WEST12345698765432", {{0, 22, "GB82WEST12345698765432"}}},
                             {"gb82 west 1234 5698 7654 32", {}},
                             {"GB82 WEST 1234 5698 7654 33", {}},
                             {"DE89 3704 0044 0532 0130 00", {{0, 27, "DE89 3704 0044 0532 0130 00"}}},
                         });
}

TEST(IBANDetector, CheckDigits) {
    struct CheckCase {
        std::string text;
        bool valid;
    };
    const CheckCase cases[] = {
        {"GB82WEST12345698765432", true},
        {"GB82 WEST 1234 5698 7654 32", true},
        {"GB82WEST1234569876543\u0662", true}, // the last digit in Arabic-Indic script
        {"GB82WEST12345698765433", false},
        {"gb82west12345698765432", false},                   // lower case lies outside 0-35
        {"GB82\tWEST12345698765432", false},                 // only U+0020 is removed
        {"GB82WEST123456", false},                           // 14 characters
        {"AL35202111090000000001234567", true},              // 28
        {std::string("GB82") + std::string(31, '0'), false}, // 35 characters
        {"GB82WEST1234569876543\u00E9", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IBANDetector::hasValidCheckDigits(c.text), c.valid) << c.text;
    }
}

TEST(IDNumberDetector, LettersAndDigitsStandingAlone) {
    const IDNumberDetector detector;
    expectHits(detector, {
                             {"", {}},
                             {"Passport AB1234567", {{9, 18, "AB1234567"}}},
                             {"Passport ABCD1234567", {}},
                             {"Passport AB12345", {}},
                             {"pi is 3.1415926", {}},
                             {"1,234567", {}},
                             {"id 123456, x", {{3, 9, "123456"}}},
                         });
}

TEST(SecretDetector, KeyShapesAndValuesAfterSecretWords) {
    const SecretDetector detector;
    const std::string jwt = "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0In0.dozjgNryP4J3jVmNHl0w5N_XgL0n3I9PlFUP0THsR8U";
    const std::string signature = jwt.substr(jwt.rfind('.') + 1);
    const std::string longPath = "/Users/jane/Library/Containers/abc123";
    expectHits(detector, {
                             {"", {}},
                             {"key sk-abcdefgh12 here", {{4, 17, "sk-abcdefgh12"}}},
                             {"sk-short", {}},
                             {"ghp_abcdefghijklmnopqrstu", {{0, 25, "ghp_abcdefghijklmnopqrstu"}}},
                             {"AKIAIOSFODNN7EXAMPLE", {{0, 20, "AKIAIOSFODNN7EXAMPLE"}}},
                             {"AKIAIOSFODNN7EXAMPLE1", {}},
                             {"xoxb-1234567890", {{0, 15, "xoxb-1234567890"}}},
                             // The signature alone is also a long opaque token.
                             {jwt, {{0, jwt.size(), jwt}, {jwt.size() - signature.size(), jwt.size(), signature}}},
                             {longPath, {{0, longPath.size(), longPath}}},
                             {"/Users/jane/Library/Containers/abcdef", {}},
                             // After a separator: the value once (the bare-keyword pass cannot start at a colon).
                             {"password: hunter2", {{10, 17, "hunter2"}}},
                             {"PASSWORD:hunter", {{9, 15, "hunter"}}},
                             // After "is": the second pass reports the value; the third captures "is" and drops it.
                             {"my password is hunter", {{15, 21, "hunter"}}},
                             // The third pass also reports "=", a math symbol.
                             {"password = x1", {{11, 13, "x1"}, {9, 10, "="}}},
                             {"password hunter", {}},
                             {"password hunter2", {{9, 16, "hunter2"}}},
                             {"token abc$", {{6, 10, "abc$"}}},
                             {"api_key=abc;rest", {{8, 11, "abc"}}},
                         });
}

TEST(FilenameDetector, QuotedAndBareNamesWithKnownExtensions) {
    const FilenameDetector detector;
    const std::string quoted = "\u00ABBudget 2024.xlsx\u00BB";
    const std::string name120 = std::string(116, 'a') + " bcd";
    const std::string name121 = name120 + "e";
    expectHits(detector, {
                             {"", {}},
                             {"see report.PDF now", {{4, 14, "report.PDF"}}},
                             {"see report.pdfx", {}},
                             // The quoted name, quotes included, and the bare name inside it.
                             {quoted, {{0, quoted.size(), quoted}, {9, 18, "2024.xlsx"}}},
                             {"\u201CQ3 plan.key\u201D", {{0, 17, "\u201CQ3 plan.key\u201D"}, {6, 14, "plan.key"}}},
                             {"'my notes.txt'", {{0, 14, "'my notes.txt'"}, {4, 13, "notes.txt"}}},
                             {"\"" + name120 + ".pdf\"", {{0, 126, "\"" + name120 + ".pdf\""}, {118, 125, "bcd.pdf"}}},
                             {"\"" + name121 + ".pdf\"", {{118, 126, "bcde.pdf"}}},
                             {"backup-(1)[old].tar.gz", {{0, 22, "backup-(1)[old].tar.gz"}}},
                             {"~/docs/a.pdf me@x.pdf a.pdf/b .a.pdf", {}},
                         });
}

} // namespace
