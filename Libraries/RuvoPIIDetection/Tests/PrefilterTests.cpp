// The prefilters only skip work: with them and without them every detector gives the same hits, on texts shaped
// against the patterns and on random mixtures of the pieces the patterns look for.
#include <RuvoPIIDetection/Detectors/CapitalizedCyrillicNameDetector.hpp>
#include <RuvoPIIDetection/Detectors/DataDetectorBasedDetector.hpp>
#include <RuvoPIIDetection/Detectors/FilenameDetector.hpp>
#include <RuvoPIIDetection/Detectors/HomeDirectoryDetector.hpp>
#include <RuvoPIIDetection/Detectors/IBANDetector.hpp>
#include <RuvoPIIDetection/Detectors/IDNumberDetector.hpp>
#include <RuvoPIIDetection/Detectors/KnownFileExtensions.hpp>
#include <RuvoPIIDetection/Detectors/NERDetector.hpp>
#include <RuvoPIIDetection/Detectors/PathDetector.hpp>
#include <RuvoPIIDetection/Detectors/PatternMatcher.hpp>
#include <RuvoPIIDetection/Detectors/RegexDetector.hpp>
#include <RuvoPIIDetection/Detectors/SecretDetector.hpp>

#include <Platform/DataDetection/PatternDataDetector.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace RuvoPIIDetection;

std::vector<std::shared_ptr<const PIIDetector>> everyDetector() {
    return {
        std::make_shared<RegexDetector>(),
        std::make_shared<HomeDirectoryDetector>("/home/jane"),
        std::make_shared<PathDetector>(),
        std::make_shared<FilenameDetector>(),
        std::make_shared<SecretDetector>(),
        std::make_shared<IBANDetector>(),
        std::make_shared<IDNumberDetector>(),
        std::make_shared<NERDetector>(),
        std::make_shared<DataDetectorBasedDetector>(CheckingType::date | CheckingType::address | CheckingType::link |
                                                    CheckingType::phoneNumber),
        std::make_shared<CapitalizedCyrillicNameDetector>(),
    };
}

std::vector<PIIMatch> plainHits(const PIIDetector& detector, std::string_view text) {
    Prefilters::enabled = false;
    auto hits = detector.detect(text);
    Prefilters::enabled = true;
    return hits;
}

/// The file-name patterns as they were before their look-ahead, to check that it changes no hit.
const PatternMatcher& plainFilenamePatterns() {
    static const PatternMatcher matcher(
        std::vector<std::string>{
            "[\"\u201C\u00AB'][^\"\u201C\u201D\u00AB\u00BB'\\n]{1,120}\\.(?:" + KnownFileExtensions::alternation() +
                ")[\"\u201D\u00BB']",
            R"((?<![\w/@.\-])[\w\-()\[\]]+(?:\.[\w\-]+)*\.(?:)" + KnownFileExtensions::alternation() +
                R"()(?![\w/]))",
        },
        PatternMatcher::Options::caseInsensitive);
    return matcher;
}

void expectSameHits(const std::vector<std::shared_ptr<const PIIDetector>>& detectors, const std::string& text) {
    const FilenameDetector filenames;
    if (filenames.detect(text) != plainFilenamePatterns().scan(text, PIIType::filename, filenames.name())) {
        ADD_FAILURE() << "the file-name patterns differ on \"" << text << "\"";
    }
    for (const auto& detector : detectors) {
        const auto filtered = detector->detect(text);
        const auto plain = plainHits(*detector, text);
        if (filtered != plain) {
            ADD_FAILURE() << detector->name() << " differs on \"" << text << "\": " << filtered.size() << " hits with "
                          << "the prefilters, " << plain.size() << " without";
        }
    }
}

/// Pieces the patterns start with, stop at or fold to, and characters outside ASCII that are digits, word
/// characters, marks or fold to ASCII letters ("ſ", the Kelvin sign, a ligature).
const std::vector<std::string>& pieces() {
    static const std::vector<std::string> all{
        "1",      "0",       "9",      "4111",  " ",      "-",         ".",       ":",        "::",     "/",
        "@",      "a",       "e",      "f",     "h",      "w",         "x",       "A",        "K",      "G",
        "B",      "s",       "k",      "_",     "+",      "=",         "%",       ",",        "~",      "(",
        ")",      "[",       "]",      "\"",    "'",      "\u00AB",    "\u00BB",  "\u201C",   "\u201D", "\n",
        "\t",     "\r\n",    "\u017F", "\u212A", "\uFB00", "\u0663",    "\uFF11",  "\u0301",   "\u200D", "\u00E9",
        "\u041E", "\u043B", "\u00A0", "\U0001F600", "\xFF", "www.",      "http://", "HTTPS://", "ftp://", "sk-",
        "ghp_",   "AKIA",    "xoxb-",  "eyJ",   ".pdf",   ".DOCX",     ".tar.gz", "Jan",      "Sept",   "Street",
        "GB82",   "password", " is ",  "token ", "/home/jane", "123456", "2024-01-02", "12/31/2024", "+1 ",
        "555-0100", "00:1A:2B", "192.168.", "\u017Fept", "\u212Aey", ".\u017Fh", ".ti\uFB00", ".\uFB01g", ".SH",
        ".photoslibrary", ".7z", "a.b", "\u00DF", "\u043F\u0430\u0440\u043E\u043B\u044C", "\u041F\u0410",
        "\u017Fecret", "\u017FEPT", "\u01F0an", "\u1E96ttp", "\u0660\u0661",
        "\U0001D7CE\U0001D7CF", "2024-", "1a:", "ab:", "12:", "12-",
        // Numbers in groups, whole and a digit short or long, and separators `\s` takes or might.
        "078-05-1120", "078\v05\f1120", "4111-1111-1111-1111", "4111111111111111", "1234567890123456789",
        "12345678901234567890", "\v", "\f", "\x1C", "\u0085", "\u2028", "\u0966",
    };
    return all;
}

TEST(Prefilters, ChangeNoHitOnAdversarialShapes) {
    const auto detectors = everyDetector();
    const std::vector<std::string> units{
        "1",      "1 ",     "12-",    "a:",   "1.",     "a",  "Aa ", "\u041E\u043B\u0435\u043D\u0430 ", "/a",
        "/home/jane", "~/", "a.",    "a@",   "GB82 ", "ghp_", "AB1", "+1 ", "http://a", "a\u0301",
        "a.pdf.",  "ab@c.", "b@cd.ef ", "ab.", "ab.pdf-", "\"a.pdf\" ", "'a.b.c", "a.\u017Fh ", "1:",    "f:",   "www.",  "sk-a", "Jan 1 ", "ab1", "a-",
        "078-05-1120 ", "4111 1111 1111 1111 ", "4111111111111111 ", "123-45-67890-",
    };
    for (const auto& unit : units) {
        for (const std::size_t bytes : {std::size_t{1}, std::size_t{64}, std::size_t{700}}) {
            std::string text;
            while (text.size() + unit.size() <= bytes || text.empty()) {
                text += unit;
            }
            expectSameHits(detectors, text);
            expectSameHits(detectors, "x " + text + " y");
        }
    }
}

// The phone search reads the text piece by piece, each piece once for all its copies and with the tries the matcher
// would have left there, and stops in the piece where they run out: on texts that spend them early, late, bit by bit
// or never, the numbers are those of one pass over the whole text.
TEST(Prefilters, ChangeNoPhoneNumberOnLongTexts) {
    const DataDetectorBasedDetector detector(CheckingType::phoneNumber);
    const std::string number = "Call +1 650-253-0000 now. ";
    std::string sparse;
    while (sparse.size() < 120) {
        sparse += "word ";
    }
    sparse += "AB1 ";
    const std::vector<std::pair<std::string, std::size_t>> shapes{
        {"AB1", 6000},    {"+1 ", 6000},       {number, 700},  {"GB82 ", 3600},
        {"12 ab ", 3000}, {"1 1 1 x ", 2300}, {sparse, 150},
        // Numbers between tries in one piece: the tries may run out between two of its numbers.
        {"b 12 650-253-0000 34 650-253-0001 56 c ", 400},
        // A number that starts at a cut belongs to the piece after it, not to the piece before it, which comes
        // again with no number there.
        {"b 650-253-0000 +1 650-253-0001 b 650-253-0000 + b ", 300},
    };
    for (const auto& [unit, count] : shapes) {
        for (const std::size_t numberAt : {std::size_t{0}, count / 3, count - 1}) {
            std::string text;
            for (std::size_t index = 0; index < count; ++index) {
                text += index == numberAt ? number : unit;
            }
            const auto hits = detector.detect(text);
            EXPECT_EQ(hits, plainHits(detector, text)) << unit << " with the number at " << numberAt;
            if (unit == number) {
                EXPECT_EQ(hits.size(), count);
            }
        }
    }
    std::mt19937 random(8);
    std::uniform_int_distribution<std::size_t> piece(0, pieces().size() - 1);
    for (int round = 0; round < 4; ++round) {
        std::string text;
        while (text.size() < 17000) {
            text += pieces()[piece(random)];
        }
        EXPECT_EQ(detector.detect(text), plainHits(detector, text));
    }
}

// Past the phone library's limit of validations in a text the runs of a number's shape are reported in place of the
// numbers it would find: each hit the detector gives without a limit lies inside one it gives with none or a small
// one, on random mixtures of numbers, their extensions and brackets, dates, links and the characters around them.
TEST(Prefilters, PhoneNumbersPastTheValidationLimitHoldEveryHit) {
    const auto kinds = CheckingType::date | CheckingType::address | CheckingType::link | CheckingType::phoneNumber;
    const auto over = [&](std::size_t limit) {
        return DataDetectorBasedDetector(std::make_shared<Platform::DataDetection::PatternDataDetector>(
            kinds, Platform::DataDetection::PatternDataDetector::defaultPhoneRegion(), limit));
    };
    const auto unbounded = over(std::numeric_limits<std::size_t>::max());
    const auto none = over(0);
    const auto three = over(3);
    std::vector<std::string> all = pieces();
    for (const char* piece : {"650-253-0000", "(650) 253-0000", "+44 20 7946 0958", "650 253 0000", " ext. 12", " x ",
                              "#", ";ext=", "\u0600", "Jan 5, ", "12/31/2024 ", "\uFF16\uFF15\uFF10", "\u00A0"}) {
        all.emplace_back(piece);
    }
    // Runs that start or end inside a character around a number the library finds inside them.
    std::vector<std::string> texts{"\u06002024 650-253-0000", "650-253-0000 1\u0301", "x\u200D(650) 253-0000 or"};
    std::mt19937 random(2104);
    std::uniform_int_distribution<std::size_t> piece(0, all.size() - 1);
    std::uniform_int_distribution<int> length(1, 30);
    for (int round = 0; round < 600; ++round) {
        std::string text;
        for (int count = length(random); count > 0; --count) {
            text += all[piece(random)];
        }
        texts.push_back(std::move(text));
    }
    for (const std::string& text : texts) {
        const auto exact = unbounded.detect(text);
        for (const DataDetectorBasedDetector* bounded : {&none, &three}) {
            const auto hits = bounded->detect(text);
            for (const PIIMatch& hit : exact) {
                const bool held = std::any_of(hits.begin(), hits.end(), [&](const PIIMatch& outer) {
                    return outer.range.lowerBound <= hit.range.lowerBound &&
                           hit.range.upperBound <= outer.range.upperBound;
                });
                EXPECT_TRUE(held) << "\"" << hit.matchedText << "\" of \"" << text << "\"";
            }
        }
    }
}

// Lines of numbers repeated between cuts, with a control character in one of them (a kept fuzz finding, short and
// long): the matcher refuses a whole text that holds one, though every piece without it would give numbers.
TEST(Prefilters, ChangeNoPhoneNumberInPiecesOfATextWithARefusedCharacter) {
    const DataDetectorBasedDetector detector(CheckingType::phoneNumber);
    for (const std::size_t lines : {std::size_t{10}, std::size_t{250}}) {
        for (const bool refused : {false, true}) {
            std::string text;
            for (std::size_t line = 0; line < lines; ++line) {
                text += "Call +1 650-253-0000 or 650-253-000" + std::to_string(line % 3) +
                        ", Dial 12 650-253-0000; Kim: 4111 1111 1111 1111 x\n";
                if (line == lines / 2) {
                    text += std::string("AB12345 6 = x1 4111111111111") + (refused ? "\x11" : "") +
                            "11\u0301 fe80::1\n";
                }
            }
            text += "+1 650-253-0000+1 650-253-0000 (650) 253-0000 ext. 12\n";
            const auto hits = detector.detect(text);
            EXPECT_EQ(hits, plainHits(detector, text)) << lines << " lines, refused " << refused;
            EXPECT_FALSE(hits.empty()) << lines << " lines, refused " << refused;
        }
    }
}

// The dotted quad, the MAC address and the numeric date are matched by hand where the units around a candidate are
// ASCII: against the engine on octets at and past their bounds, groups and runs one short or long, mixed
// separators, candidates overlapping and in a row, and word boundaries and digits next to digits, letters, marks and
// format characters outside ASCII.
TEST(Prefilters, HandMatchedPatternsGiveTheEnginesMatches) {
    const std::vector<std::shared_ptr<const PIIDetector>> detectors{
        std::make_shared<RegexDetector>(), std::make_shared<DataDetectorBasedDetector>(CheckingType::date)};
    const auto expectSame = [&](const std::string& text) {
        for (const auto& detector : detectors) {
            EXPECT_EQ(detector->detect(text), plainHits(*detector, text)) << detector->name() << " on " << text;
        }
    };
    const std::vector<std::string> candidates{
        "1/2/24", "12/31/2024", "12.31.20245", "1-2-3", "12-12-12-12", "123/1/24", "1/123/24", "1/2-24", "1/2/2",
        "01.01.0001", "1-1-1-2024", "12/31/\u0663\u0663", "1\u0663/1/24", "1/1/2\u0663", "1/1/2024\u0663",
        "1.1.1.1", "0.0.0.0", "255.255.255.255", "256.1.1.1", "1.1.1.256", "249.250.199.200", "001.010.099.100",
        "1.1.1", "1.1.1.1.1", "1.1.1.1111", "1111.1.1.1", "1..1.1.1", "1.1.1.", "12.34.56.789", "1.2.3.4.5.6.7.8",
        "00:1A:2B:3C:4D:5E", "00-1a-2b-3c-4d-5e", "00:1A-2B:3C-4D:5E", "00:1A:2B:3C:4D", "00:1A:2B:3C:4D:5E:6F",
        "0:1A:2B:3C:4D:5E", "00:1A:2B:3C:4D:5EF", "12-12-12-12-12-12-12-", "aB:cD:eF:01:23:45", "00:1G:2B:3C:4D:5E",
    };
    const std::vector<std::string> around{
        "",  " ",  "a", "_",  "9",  ".",  ":",  "-",  "\u0663", "\uFF11", "\u0301", "\u200D", "\u00AD", "\u00E9",
        "\u041E", "\u00A0", "\U0001D7CE", "\U0001F600", "\xFF", "a\u0301", " \u0301", "\u212A", "\n",
    };
    for (const auto& candidate : candidates) {
        for (const auto& before : around) {
            for (const auto& after : around) {
                expectSame(before + candidate + after);
            }
        }
    }
    std::mt19937 random(269);
    const std::vector<std::string> parts{"1",  "2",  "25", "255", "256", "199",    "1234",   ".",      ".",
                                         ":",  "-",  "/",  "a",   "F",   "0a",     "ff",     " ",      "\u0663",
                                         "\u0301", "\u00E9", "_", "12-", "1.", "2024", "12/"};
    std::uniform_int_distribution<std::size_t> part(0, parts.size() - 1);
    for (int round = 0; round < 600; ++round) {
        std::string text;
        while (text.size() < 60) {
            text += parts[part(random)];
        }
        expectSame(text);
    }
}

TEST(Prefilters, ChangeNoHitOnRandomTexts) {
    const auto detectors = everyDetector();
    std::mt19937 random(116);
    std::uniform_int_distribution<std::size_t> piece(0, pieces().size() - 1);
    std::uniform_int_distribution<int> length(1, 40);
    for (int round = 0; round < 1500; ++round) {
        std::string text;
        for (int count = length(random); count > 0; --count) {
            text += pieces()[piece(random)];
        }
        expectSameHits(detectors, text);
    }
}

} // namespace
