#include "DetectorTestSupport.hpp"

#include <RuvoPIIDetection/Detectors/CapitalizedCyrillicNameDetector.hpp>
#include <RuvoPIIDetection/Detectors/DataDetectorBasedDetector.hpp>
#include <RuvoPIIDetection/Detectors/GivenNameTagger.hpp>
#include <RuvoPIIDetection/Detectors/NERDetector.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace RuvoPIIDetection;
using Testing::Hit;
using Testing::hitOn;
using Testing::hitsOf;

class FakeTagger final : public NameTagging {
public:
    explicit FakeTagger(std::vector<NameToken> tokens) : tokens_(std::move(tokens)) {}
    std::vector<NameToken> nameTokens(std::string_view) const override {
        ++calls;
        return tokens_;
    }
    mutable std::atomic<int> calls = 0;

private:
    std::vector<NameToken> tokens_;
};

class FakeDataDetector final : public DataDetecting {
public:
    explicit FakeDataDetector(std::vector<DataDetectorResult> results) : results_(std::move(results)) {}
    std::vector<DataDetectorResult> results(std::string_view) const override { return results_; }

private:
    std::vector<DataDetectorResult> results_;
};

/// The range of the first occurrence of `part` in `text`.
TextRange rangeOf(std::string_view text, std::string_view part) {
    const auto hit = hitOn(text, part);
    return {hit.start, hit.end};
}

TEST(NERDetector, KeepsCapitalisedPersonalNamesThatAreNoStopWords) {
    struct Case {
        std::string text;
        std::vector<std::pair<std::string, std::string>> tokens; // text, tag
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"Anna Kovalenko lives in Paris",
         {{"Anna Kovalenko", "PersonalName"}, {"Paris", "PlaceName"}},
         {"Anna Kovalenko"}},
        {"He works at Acme", {{"Acme", "OrganizationName"}}, {}},
        {"ask anna or J", {{"anna", "PersonalName"}, {"J", "PersonalName"}}, {}},
        {"May and Sun and We", {{"May", "PersonalName"}, {"Sun", "PersonalName"}, {"We", "PersonalName"}}, {}},
        {"untagged Jo", {{"Jo", ""}}, {}},
        // Upper case: one scalar with the Uppercase property, or a cased character equal to its upper-case form.
        {"E\u0301lodie and \u00C9mile",
         {{"E\u0301lodie", "PersonalName"}, {"\u00C9mile", "PersonalName"}},
         {"E\u0301lodie", "\u00C9mile"}},
        {"\u01C5ana and \u041E\u043B\u0435\u043D\u0430",
         {{"\u01C5ana", "PersonalName"}, {"\u041E\u043B\u0435\u043D\u0430", "PersonalName"}},
         {"\u041E\u043B\u0435\u043D\u0430"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<NameToken> tokens;
        for (const auto& [part, tag] : c.tokens) {
            tokens.push_back({rangeOf(c.text, part), tag});
        }
        const NERDetector detector(std::make_shared<FakeTagger>(tokens));
        std::vector<Hit> expected;
        for (const auto& name : c.names) {
            expected.push_back(hitOn(c.text, name));
        }
        EXPECT_EQ(hitsOf(detector, c.text), expected);
    }
}

TEST(NERDetector, DropsTokensOutsideTheTextsCharactersAndSkipsEmptyTexts) {
    const std::string text = "Ze\u0301 Anna";
    auto tagger = std::make_shared<FakeTagger>(std::vector<NameToken>{
        {{0, 2}, "PersonalName"},  // ends inside "e\u0301"
        {{5, 40}, "PersonalName"}, // past the end
        {{5, 9}, "PersonalName"},
    });
    const NERDetector detector(tagger);
    EXPECT_EQ(hitsOf(detector, text), (std::vector<Hit>{{5, 9, "Anna"}}));
    tagger->calls = 0;
    EXPECT_TRUE(detector.detect("").empty());
    EXPECT_EQ(tagger->calls, 0);
}

TEST(DataDetectorBasedDetector, TypesAndChecksEachResult) {
    constexpr auto link = CheckingType::link, address = CheckingType::address, date = CheckingType::date,
                   phoneNumber = CheckingType::phoneNumber;
    struct Case {
        std::string text;
        std::uint64_t kind;
        std::optional<LinkAddress> address;
        std::optional<PIIType> type; // none: dropped
    };
    const Case cases[] = {
        {"jane@example.com", link, LinkAddress{"mailto", "mailto:jane@example.com"}, PIIType::email},
        {"jane@@example.com", link, LinkAddress{"mailto", "mailto:jane@@example.com"}, PIIType::email},
        {"jane@example", link, LinkAddress{"mailto", "mailto:jane@example"}, std::nullopt},
        {"a@b@c.com", link, LinkAddress{"mailto", "mailto:a@b@c.com"}, std::nullopt},
        {"mailto-list", link, LinkAddress{"mailto", "mailto:list"}, PIIType::url},
        {"jane@example.com", link, LinkAddress{"MAILTO", "MAILTO:jane@example.com"}, PIIType::url},
        {"https://example.com/a", link, LinkAddress{"https", "https://example.com/a"}, PIIType::url},
        {"example.org", link, std::nullopt, PIIType::url},
        {"example.org", link, LinkAddress{"", "example.org"}, PIIType::url},
        {"ab", link, std::nullopt, std::nullopt},
        {"12 Main St", address, std::nullopt, PIIType::postalAddress},
        {"1 Main St", address, std::nullopt, std::nullopt},
        {"2024", date, std::nullopt, std::nullopt},
        {"1 May", date, std::nullopt, PIIType::date},
        {"555-123", phoneNumber, std::nullopt, std::nullopt},
        {"555-1234", phoneNumber, std::nullopt, PIIType::phoneNumber},
        {"\u0665\u0665\u0665-\u0661\u0662\u0663\u0664", phoneNumber, std::nullopt, PIIType::phoneNumber},
        {"orthography", 1, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = "x " + c.text + " y";
        const DataDetectorBasedDetector detector(std::make_shared<FakeDataDetector>(
            std::vector<DataDetectorResult>{{c.kind, rangeOf(text, c.text), c.address}}));
        const auto matches = detector.detect(text);
        if (!c.type) {
            EXPECT_TRUE(matches.empty());
            continue;
        }
        ASSERT_EQ(matches.size(), 1u);
        EXPECT_EQ(matches[0].type, *c.type);
        EXPECT_EQ(matches[0].matchedText, c.text);
        EXPECT_EQ(matches[0].detectorName, "DataDetectorBasedDetector");
    }
}

TEST(DataDetectorBasedDetector, DropsResultsOffTheTextAndNeedsADataDetector) {
    const std::string text = "call 555-1234\u0301 or 555-9876 now";
    const DataDetectorBasedDetector detector(std::make_shared<FakeDataDetector>(std::vector<DataDetectorResult>{
        {CheckingType::phoneNumber, {5, 13}, std::nullopt}, // ends inside "4\u0301"
        {CheckingType::phoneNumber, {19, 27}, std::nullopt},
        {CheckingType::phoneNumber, {30, 90}, std::nullopt}, // past the end
    }));
    EXPECT_EQ(hitsOf(detector, text), (std::vector<Hit>{{19, 27, "555-9876"}}));

    EXPECT_FALSE(DataDetectorBasedDetector(0).hasDataDetector());
    EXPECT_FALSE(DataDetectorBasedDetector(1 | 4 | 64).hasDataDetector());
    EXPECT_TRUE(DataDetectorBasedDetector(CheckingType::date).hasDataDetector());
    EXPECT_TRUE(DataDetectorBasedDetector(0).detect("call 555-123-4567 on 2024-03-01").empty());
}

TEST(CapitalizedCyrillicNameDetector, CapitalisedWordsInsideASentence) {
    struct Case {
        std::string text;
        std::vector<std::string> names;
    };
    const CapitalizedCyrillicNameDetector detector;
    ASSERT_EQ(detector.names().patterns().size(), 1u);
    const Case cases[] = {
        {"", {}},
        // The first word is not found; a first and a last name after a comma are one hit.
        {"\u041F\u0440\u0438\u0432\u0456\u0442, \u041E\u043B\u0435\u043D\u0430 \u041F\u0435\u0442\u0440\u0435\u043D"
         "\u043A\u043E!",
         {"\u041E\u043B\u0435\u043D\u0430 \u041F\u0435\u0442\u0440\u0435\u043D\u043A\u043E"}},
        // A capitalised noun after a word is reported too.
        {"\u042F \u0457\u0434\u0443 \u0434\u043E \u041A\u0438\u0454\u0432\u0430", {"\u041A\u0438\u0454\u0432\u0430"}},
        {"\u0431\u0443\u0434\u0438\u043D\u043E\u043A 5 \u0406\u0432\u0430\u043D", {"\u0406\u0432\u0430\u043D"}},
        {"\u0434\u0440\u0443\u0433 \u0412'\u044F\u0447\u0435\u0441\u043B\u0430\u0432",
         {"\u0412'\u044F\u0447\u0435"
          "\u0441\u043B\u0430\u0432"}},
        // After ". ", after two spaces, after a line break, or in Latin script: nothing.
        {"\u041A\u0456\u043D\u0435\u0446\u044C. \u0414\u0440\u0443\u0433\u0435", {}},
        {"\u0441\u043B\u043E\u0432\u043E  \u041E\u043B\u0435\u043D\u0430", {}},
        {"\u0441\u043B\u043E\u0432\u043E\n\u041E\u043B\u0435\u043D\u0430", {}},
        {"hello Anna", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<Hit> expected;
        for (const auto& name : c.names) {
            expected.push_back(hitOn(c.text, name));
        }
        EXPECT_EQ(hitsOf(detector, c.text), expected);
    }
}

// The Linux stand-ins on a small fixture: each kind once, and nothing in plain text.
TEST(LanguageStandIns, FindContactDataDatesAddressesAndNames) {
    const std::string text = "Anna Kovalenko wrote from anna.k@example.com: call +1 650-253-0000 before March 5, "
                             "2024 or visit https://example.com/booking, we meet at 221 Baker Street, London.";
    const DataDetectorBasedDetector data(CheckingType::date | CheckingType::address | CheckingType::link |
                                         CheckingType::phoneNumber);
    std::map<PIIType, std::string> found;
    for (const auto& match : data.detect(text)) {
        found[match.type] = match.matchedText;
    }
    EXPECT_EQ(found, (std::map<PIIType, std::string>{
                         {PIIType::email, "anna.k@example.com"},
                         {PIIType::phoneNumber, "+1 650-253-0000"},
                         {PIIType::postalAddress, "221 Baker Street, London"},
                         {PIIType::date, "March 5, 2024"},
                         {PIIType::url, "https://example.com/booking"},
                     }));
    const NERDetector names;
    EXPECT_EQ(hitsOf(names, text), (std::vector<Hit>{{0, 14, "Anna Kovalenko"}}));

    const std::string plain = "The cache holds 42 files; empty the trash before you leave, please.";
    EXPECT_TRUE(data.detect(plain).empty());
    EXPECT_TRUE(names.detect(plain).empty());
    EXPECT_TRUE(GivenNameTagger::isGivenName("OLENA"));
    EXPECT_TRUE(GivenNameTagger::isGivenName("\u041E\u043B\u0435\u043D\u0430"));
    EXPECT_FALSE(GivenNameTagger::isGivenName("trash"));
}

} // namespace
