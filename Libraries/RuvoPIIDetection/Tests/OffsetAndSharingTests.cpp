#include "DetectorTestSupport.hpp"

#include <RuvoPIIDetection/Detectors/CapitalizedCyrillicNameDetector.hpp>
#include <RuvoPIIDetection/Detectors/DataDetectorBasedDetector.hpp>
#include <RuvoPIIDetection/Detectors/FilenameDetector.hpp>
#include <RuvoPIIDetection/Detectors/HomeDirectoryDetector.hpp>
#include <RuvoPIIDetection/Detectors/IBANDetector.hpp>
#include <RuvoPIIDetection/Detectors/IDNumberDetector.hpp>
#include <RuvoPIIDetection/Detectors/NERDetector.hpp>
#include <RuvoPIIDetection/Detectors/PathDetector.hpp>
#include <RuvoPIIDetection/Detectors/PatternMatcher.hpp>
#include <RuvoPIIDetection/Detectors/RegexDetector.hpp>
#include <RuvoPIIDetection/Detectors/SecretDetector.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace RuvoPIIDetection;
using Testing::Hit;
using Testing::hitsOf;

// Ranges count UTF-8 bytes whatever precedes the hit: a composed or decomposed accent, an emoji ZWJ sequence
// (surrogate pairs in ICU's UTF-16), Cyrillic letters.
TEST(DetectorOffsets, RangesAreUTF8ByteOffsets) {
    const RegexDetector regex;
    const IDNumberDetector numbers;
    const SecretDetector secrets;
    const PathDetector paths;
    struct Case {
        const PIIDetector* detector;
        std::string text;
        std::vector<Hit> hits;
    };
    const Case cases[] = {
        {&regex, "caf\u00E9 123-45-6789", {{6, 17, "123-45-6789"}}},
        {&regex, "cafe\u0301 123-45-6789", {{7, 18, "123-45-6789"}}},
        {&numbers, "\U0001F469\u200D\U0001F4BB AB1234567", {{12, 21, "AB1234567"}}},
        {&secrets,
         "\u041F\u0430\u0440\u043E\u043B\u044C: \u0441\u0435\u043A\u0440\u0435\u04421",
         {{14, 27, "\u0441\u0435\u043A\u0440\u0435\u04421"}}},
        {&paths,
         "\U0001F1FA\U0001F1E6 /\u0434\u0456\u043C/\u0444\u0430\u0439\u043B \u0442\u0430 x/y",
         {{9, 34, "/\u0434\u0456\u043C/\u0444\u0430\u0439\u043B \u0442\u0430 x/y"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(hitsOf(*c.detector, c.text), c.hits);
    }
}

// ICU's \b passes over combining marks, so the card patterns match the digits and stop before the accent; that
// end lies inside the character "1\u0301", and the hit is dropped.
TEST(DetectorOffsets, AHitEndingInsideACharacterIsDropped) {
    const RegexDetector regex;
    EXPECT_TRUE(regex.detect("card 4111111111111111\u0301").empty());
    EXPECT_EQ(regex.detect("card 4111111111111111 \u0301").size(), 2u);
    const IDNumberDetector numbers;
    EXPECT_TRUE(numbers.detect("AB1234567\u20DD").empty());
}

// Matching reads each ill-formed byte as U+FFFD, but characters are the Unicode layer's: a truncated sequence is one
// character, and no hit may start or end inside it.
TEST(DetectorOffsets, IllFormedTextBreaksAsTheUnicodeLayerBreaks) {
    for (const std::string& text : {std::string("\xF0\x9F\x92 AB1234567 \xE2\x80"), std::string("a\xD0\x33\xBF b"),
                                    std::string("\xFF\xC3\xA9\xED\xA0\x80x")}) {
        const ScanText scanned(text);
        std::vector<bool> boundary(text.size() + 1, false);
        for (const auto cluster : Platform::Foundation::Unicode::graphemes(text)) {
            boundary[static_cast<std::size_t>(cluster.data() - text.data())] = true;
        }
        boundary[text.size()] = true;
        for (std::size_t offset = 0; offset <= text.size(); ++offset) {
            EXPECT_EQ(scanned.isBoundary(offset), boundary[offset]) << offset;
        }
    }
}

std::vector<std::shared_ptr<const PIIDetector>> detectorsOfThisLibrary() {
    return {std::make_shared<RegexDetector>(),
            std::make_shared<HomeDirectoryDetector>("/home/jane"),
            std::make_shared<PathDetector>(),
            std::make_shared<FilenameDetector>(),
            std::make_shared<SecretDetector>(),
            std::make_shared<IBANDetector>(),
            std::make_shared<IDNumberDetector>(),
            std::make_shared<NERDetector>(),
            std::make_shared<DataDetectorBasedDetector>(CheckingType::date | CheckingType::address |
                                                        CheckingType::link | CheckingType::phoneNumber),
            std::make_shared<CapitalizedCyrillicNameDetector>()};
}

TEST(DetectorSharing, OneDetectorScannedFromEightThreadsGivesTheSameHits) {
    // The language detectors share their stand-ins' patterns and libphonenumber's shared metadata too.
    const std::string text = "Jane (jane@example.com) sent /home/jane/My Files/report 2024.pdf, card 4111111111111111, "
                             "IBAN GB82 WEST 1234 5698 7654 32, password: hunter2 and \u00ABplan.key\u00BB from "
                             "192.168.0.1 \u2014 \u043F\u0430\u0440\u043E\u043B\u044C \u0441\u0435\u043A\u0440\u0435"
                             "\u04421 \u0432\u0456\u0434 \u041E\u043B\u0435\u043D\u0438, ID AB1234567, token "
                             "ghp_abcdefghijklmnopqrstuvwx, call +1 650-253-0000 on 2024-03-01.";
    for (const auto& detector : detectorsOfThisLibrary()) {
        SCOPED_TRACE(std::string(detector->name()));
        const auto expected = detector->detect(text);
        EXPECT_FALSE(expected.empty());
        std::vector<std::vector<PIIMatch>> results(8);
        {
            std::vector<std::jthread> threads;
            for (auto& result : results) {
                threads.emplace_back([&detector, &text, &result] {
                    for (int round = 0; round < 20; ++round) {
                        result = detector->detect(text);
                    }
                });
            }
        }
        for (const auto& result : results) {
            EXPECT_EQ(result, expected);
        }
    }
}

} // namespace
