#include <RuvoPIIDetection/PIIMatch.hpp>
#include <RuvoPIIDetection/PIIType.hpp>
#include <RuvoPIIDetection/RedactionStrategy.hpp>

#include <Platform/Foundation/Coding.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace RuvoPIIDetection;
using Platform::Foundation::fromRawValue;
using Platform::Foundation::rawValue;

TEST(PIIType, RawValuesPlaceholdersAndPrioritiesFollowTheTable) {
    struct Case {
        PIIType type;
        std::string raw;
        std::string placeholder;
        int priority;
    };
    const Case cases[] = {
        {PIIType::email, "email", "[EMAIL]", 30},
        {PIIType::phoneNumber, "phoneNumber", "[PHONE]", 30},
        {PIIType::socialSecurityNumber, "socialSecurityNumber", "[SSN]", 10},
        {PIIType::creditCardNumber, "creditCardNumber", "[CREDIT_CARD]", 10},
        {PIIType::ipAddress, "ipAddress", "[IP_ADDRESS]", 40},
        {PIIType::macAddress, "macAddress", "[MAC_ADDRESS]", 40},
        {PIIType::personName, "personName", "[PERSON]", 70},
        {PIIType::properName, "properName", "[NAME]", 70},
        {PIIType::postalAddress, "postalAddress", "[ADDRESS]", 50},
        {PIIType::date, "date", "[DATE]", 60},
        {PIIType::url, "url", "[URL]", 90},
        {PIIType::homeDirectory, "homeDirectory", "~", 20},
        {PIIType::filename, "filename", "[FILE]", 20},
        {PIIType::path, "path", "[PATH]", 20},
        {PIIType::secret, "secret", "[SECRET]", 10},
        {PIIType::iban, "iban", "[IBAN]", 10},
        {PIIType::idNumber, "idNumber", "[NUMBER]", 45},
    };
    ASSERT_EQ(std::size(cases), allPIITypes.size());
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const auto& c = cases[index];
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(allPIITypes[index], c.type);
        EXPECT_EQ(rawValue(c.type), c.raw);
        EXPECT_EQ(fromRawValue<PIIType>(c.raw), c.type);
        EXPECT_EQ(placeholder(c.type), c.placeholder);
        EXPECT_EQ(priority(c.type), c.priority);
        EXPECT_EQ(std::hash<PIIType>{}(c.type), std::hash<std::string_view>{}(c.raw));
    }
    for (const std::string text : {"Email", "EMAIL", "email ", "", "phone_number", "ip"}) {
        EXPECT_EQ(fromRawValue<PIIType>(text), std::nullopt) << text;
    }
}

TEST(PIIMatch, EqualityTakesAllFieldsWhileOrderTakesTheStartAlone) {
    const PIIMatch short_{PIIType::email, {3, 8}, "a@b.c", "D"};
    const PIIMatch long_{PIIType::email, {3, 12}, "a@b.c", "D"};
    const PIIMatch earlier{PIIType::url, {2, 20}, "x", "E"};

    EXPECT_NE(short_, long_);
    EXPECT_FALSE(short_ < long_);
    EXPECT_FALSE(long_ < short_);
    EXPECT_TRUE(short_ <= long_ && short_ >= long_);
    EXPECT_FALSE(short_ > long_);
    EXPECT_TRUE(earlier < short_ && earlier < long_);
    EXPECT_TRUE(long_ > earlier && long_ >= earlier);
    EXPECT_FALSE(earlier >= short_);

    auto renamed = short_;
    renamed.detectorName = "Other";
    EXPECT_NE(renamed, short_);
    auto retyped = short_;
    retyped.type = PIIType::url;
    EXPECT_NE(retyped, short_);
    // Texts compare as Unicode text, as everywhere in the system.
    const PIIMatch composed{PIIType::properName, {0, 2}, "\u00E9", "D"};
    const PIIMatch decomposed{PIIType::properName, {0, 2}, "e\u0301", "D"};
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(std::hash<PIIMatch>{}(composed), std::hash<PIIMatch>{}(decomposed));
}

TEST(RedactionStrategy, ReplacementsOfEachCase) {
    const PIIMatch home{PIIType::homeDirectory, {0, 10}, "/home/jane", "HomeDirectoryDetector"};
    const PIIMatch number{PIIType::idNumber, {0, 8}, "AB123456", "IDNumberDetector"};
    const PIIMatch empty{PIIType::secret, {4, 4}, "", "SecretDetector"};

    EXPECT_EQ(RedactionStrategy::placeholder().apply(home.matchedText, home), "~");
    EXPECT_EQ(RedactionStrategy::placeholder().apply(number.matchedText, number), "[NUMBER]");
    // The digest of empty input, and of "abc" (FIPS 180-4): its first six bytes.
    EXPECT_EQ(RedactionStrategy::hash().apply("", empty), "e3b0c44298fc");
    EXPECT_EQ(RedactionStrategy::hash().apply("abc", number), "ba7816bf8f01");
    // No type or salt enters: equal texts give equal digests whatever their type; the bytes are not normalised.
    EXPECT_EQ(RedactionStrategy::hash().apply("AB123456", number), RedactionStrategy::hash().apply("AB123456", home));
    EXPECT_NE(RedactionStrategy::hash().apply("\u00E9", number), RedactionStrategy::hash().apply("e\u0301", number));
    EXPECT_EQ(RedactionStrategy::remove().apply("AB123456", number), "");
    EXPECT_EQ(RedactionStrategy::customReplacement("").apply("AB123456", number), "");
    EXPECT_EQ(RedactionStrategy::customReplacement("<x>").apply("/home/jane", home), "<x>");
    EXPECT_EQ(RedactionStrategy::customReplacement("<x>"), RedactionStrategy::customReplacement("<x>"));
    EXPECT_NE(RedactionStrategy::customReplacement("<x>"), RedactionStrategy::customReplacement("<y>"));
    EXPECT_NE(RedactionStrategy::hash(), RedactionStrategy::remove());
}

} // namespace
