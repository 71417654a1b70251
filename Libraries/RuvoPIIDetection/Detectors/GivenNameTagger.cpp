/*
 * Tags given names in a text, each joined with the capitalised words that follow it. nameTokens
 * cuts the text into words, looks each one up through isGivenName and, on a hit, extends the range
 * to the right before adding a token. The words come from one of two sources, the hand-written
 * wordRanges or the pattern in words_, chosen by Prefilters::enabled; both have to give the same
 * ranges. isGivenName tries an ASCII route, then a two-byte Cyrillic route, then general Unicode
 * lower-casing, and each ends in a binary search of one sorted list.
 */
#include <RuvoPIIDetection/Detectors/GivenNameTagger.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <array>
#include <string>

#include <unicode/uchar.h>

namespace RuvoPIIDetection {
namespace {

namespace Unicode = Platform::Foundation::Unicode;

// Common given names in lower case, sorted for binary search (byte order).
constexpr auto givenNames = std::to_array<std::string_view>({
    "aaron",
    "adam",
    "adrian",
    "agnes",
    "alan",
    "albert",
    "alex",
    "alexander",
    "alexandra",
    "alice",
    "alicia",
    "alina",
    "amanda",
    "amelia",
    "amy",
    "ana",
    "andrea",
    "andrew",
    "andrii",
    "angela",
    "anna",
    "anne",
    "anthony",
    "antonio",
    "april",
    "arthur",
    "ava",
    "barbara",
    "ben",
    "benjamin",
    "beth",
    "betty",
    "bogdan",
    "brian",
    "carl",
    "carlos",
    "carol",
    "caroline",
    "catherine",
    "charles",
    "charlotte",
    "chloe",
    "chris",
    "christian",
    "christina",
    "christopher",
    "claire",
    "clara",
    "daniel",
    "daria",
    "david",
    "denis",
    "dennis",
    "diana",
    "dmytro",
    "donald",
    "dorothy",
    "edward",
    "elena",
    "eli",
    "elizabeth",
    "ella",
    "emily",
    "emma",
    "eric",
    "eva",
    "frank",
    "gabriel",
    "george",
    "grace",
    "hanna",
    "hannah",
    "harry",
    "helen",
    "henry",
    "ian",
    "igor",
    "iryna",
    "isabella",
    "ivan",
    "jack",
    "jacob",
    "james",
    "jane",
    "janet",
    "jason",
    "jennifer",
    "jessica",
    "john",
    "jonathan",
    "jose",
    "joseph",
    "joshua",
    "julia",
    "june",
    "karen",
    "kate",
    "kateryna",
    "kevin",
    "laura",
    "leo",
    "linda",
    "lisa",
    "liam",
    "lucas",
    "lucy",
    "luis",
    "maria",
    "mariia",
    "mark",
    "martin",
    "mary",
    "matthew",
    "may",
    "maksym",
    "michael",
    "michelle",
    "mykola",
    "nancy",
    "natalia",
    "nathan",
    "nicholas",
    "nina",
    "noah",
    "oksana",
    "oleh",
    "olena",
    "oleksandr",
    "oleksii",
    "olga",
    "oliver",
    "olivia",
    "oscar",
    "patricia",
    "paul",
    "peter",
    "petro",
    "rachel",
    "rebecca",
    "richard",
    "robert",
    "roman",
    "ruth",
    "ryan",
    "samuel",
    "sandra",
    "sarah",
    "sergii",
    "sofia",
    "sophia",
    "stephen",
    "steven",
    "susan",
    "taras",
    "tetiana",
    "thomas",
    "timothy",
    "tom",
    "victoria",
    "viktor",
    "william",
    "yulia",
    "yurii",
    "zoe",
    "\u0430\u043b\u0435\u043a\u0441\u0430\u043d\u0434\u0440", // олександр
    "\u0430\u043b\u0456\u043d\u0430",                         // аліна
    "\u0430\u043d\u0434\u0440\u0456\u0439",                   // андрій
    "\u0430\u043d\u043d\u0430",                               // анна
    "\u0431\u043e\u0433\u0434\u0430\u043d",                   // богдан
    "\u0432\u0456\u043a\u0442\u043e\u0440",                   // віктор
    "\u0432\u0456\u043a\u0442\u043e\u0440\u0456\u044f",       // вікторія
    "\u0434\u0430\u0440\u0456\u044f",                         // дарія
    "\u0434\u043c\u0438\u0442\u0440\u043e",                   // дмитро
    "\u0456\u0432\u0430\u043d",                               // іван
    "\u0456\u0440\u0438\u043d\u0430",                         // ірина
    "\u043a\u0430\u0442\u0435\u0440\u0438\u043d\u0430",       // катерина
    "\u043c\u0430\u043a\u0441\u0438\u043c",                   // максим
    "\u043c\u0430\u0440\u0456\u044f",                         // марія
    "\u043c\u0438\u043a\u043e\u043b\u0430",                   // микола
    "\u043d\u0430\u0442\u0430\u043b\u0456\u044f",             // наталія
    "\u043e\u043a\u0441\u0430\u043d\u0430",                   // оксана
    "\u043e\u043b\u0435\u0433",                               // олег
    "\u043e\u043b\u0435\u043d\u0430",                         // олена
    "\u043e\u043b\u0435\u043a\u0441\u0456\u0439",             // олексій
    "\u043e\u043b\u044c\u0433\u0430",                         // ольга
    "\u043f\u0435\u0442\u0440\u043e",                         // петро
    "\u0441\u0435\u0440\u0433\u0456\u0439",                   // сергій
    "\u0441\u043e\u0444\u0456\u044f",                         // софія
    "\u0442\u0430\u0440\u0430\u0441",                         // тарас
    "\u0442\u0435\u0442\u044f\u043d\u0430",                   // тетяна
    "\u044e\u043b\u0456\u044f",                               // юлія
    "\u044e\u0440\u0456\u0439",                               // юрій
});

/// `\p{L}`.
bool isLetter(char32_t scalar) {
    // ASCII is settled by two range checks, so plain Latin text never reaches the ICU property
    // lookup.
    if (scalar < 0x80) {
        return (scalar >= U'a' && scalar <= U'z') || (scalar >= U'A' && scalar <= U'Z');
    }
    // ICU gives the general category as a one-bit mask, and U_GC_L_MASK joins the bits of all the
    // letter categories, so one AND stands for the whole of \p{L}.
    return (U_GET_GC_MASK(static_cast<UChar32>(scalar)) & U_GC_L_MASK) != 0;
}

/// The placeable matches of the word pattern, `\p{L}+(?:['’\-]\p{L}+)*`, found scalar by scalar as ICU's
/// search does (leftmost, each as long as it goes, the next from the end of the last) without its cost per match.
std::vector<TextRange> wordRanges(const ScanText& scanned) {
    const std::string_view text = scanned.utf8();
    std::vector<TextRange> words;
    // On return next is past the decoded scalar whether or not it was a letter, and equal to
    // offset at the end of the text. Callers therefore move offset to next only when they accept
    // the scalar or mean to skip it.
    const auto letterAt = [&](std::size_t offset, std::size_t& next) {
        next = offset;
        return offset < text.size() && isLetter(Unicode::detail::decodeScalar(text, next));
    };
    std::size_t offset = 0;
    while (offset < text.size()) {
        std::size_t next = 0;
        if (!letterAt(offset, next)) {
            offset = next;
            continue;
        }
        const std::size_t start = offset;
        offset = next;
        while (letterAt(offset, next)) {
            offset = next;
        }
        for (;;) {
            // A separator belongs to the word only when a letter follows it, so it is decoded into
            // separatorEnd and offset stays put until that is known. "Anna-Maria" is one word,
            // while "Anna-" and "Anna--Maria" end the first word after "Anna".
            std::size_t separatorEnd = offset;
            const char32_t separator =
                offset < text.size() ? Unicode::detail::decodeScalar(text, separatorEnd) : U'\0';
            if ((separator != U'\'' && separator != U'\u2019' && separator != U'-') || !letterAt(separatorEnd, next)) {
                break;
            }
            offset = next;
            while (letterAt(offset, next)) {
                offset = next;
            }
        }
        // A word whose first or last letter is tied to a neighbouring combining mark does not lie
        // on character bounds and is dropped whole. The scan still goes on from its end, as a
        // search does after a match.
        if (scanned.isBoundary(start) && scanned.isBoundary(offset)) {
            words.push_back({start, offset});
        }
    }
    return words;
}

bool startsUpperCase(std::string_view word) {
    // Only the first scalar is decoded, so "McDonald" and "KOVALENKO" both pass; an empty word
    // does not.
    std::size_t offset = 0;
    return !word.empty() && Unicode::isUppercase(Unicode::detail::decodeScalar(word, offset));
}

} // namespace

// The same grammar as wordRanges, used by nameTokens when Prefilters::enabled is false. A change
// to the pattern has to be made in wordRanges too, or the two settings will tag different words.
GivenNameTagger::GivenNameTagger() : words_({R"(\p{L}+(?:['’\-]\p{L}+)*)"}, PatternMatcher::Options::none) {}

bool GivenNameTagger::isGivenName(std::string_view word) {
    // binary_search needs its range in byte order, and sorting a copy on first use provides that
    // whatever order the array is written in. The views point at string literals, so they stay
    // valid for the life of the process, and the initialisation of a local static runs once even
    // with several threads.
    static const std::vector<std::string_view> sorted = [] {
        std::vector<std::string_view> names(givenNames.begin(), givenNames.end());
        std::sort(names.begin(), names.end());
        return names;
    }();
    if (std::all_of(word.begin(), word.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; })) {
        // ASCII lower-cases letter by letter, and no name on the list is longer than this.
        std::array<char, 16> lowered{};
        // ASCII lower-casing keeps the length, so a longer word cannot equal a listed name. The
        // array has to grow if an ASCII name of more than 16 bytes joins the list.
        if (word.size() > lowered.size()) {
            return false;
        }
        std::transform(word.begin(), word.end(), lowered.begin(),
                       [](char byte) { return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + 32) : byte; });
        return std::binary_search(sorted.begin(), sorted.end(), std::string_view(lowered.data(), word.size()));
    }
    // Each letter of this block takes two bytes in UTF-8, so an odd length rules the route out and
    // index + 1 stays inside the word.
    if (word.size() % 2 == 0 && word.size() <= 64) {
        // Cyrillic from U+0400 to U+045F lower-cases by a fixed offset, as the Unicode layer does it.
        std::array<char, 64> lowered{};
        bool cyrillic = true;
        for (std::size_t index = 0; index < word.size() && cyrillic; index += 2) {
            const auto lead = static_cast<unsigned char>(word[index]);
            const auto trail = static_cast<unsigned char>(word[index + 1]);
            // Lead 0xD0 covers U+0400 to U+043F and lead 0xD1 goes on to U+047F, so the trail of
            // 0xD1 is capped at 0x9F to stop at U+045F, where the fixed offsets end.
            cyrillic = (lead == 0xD0 || lead == 0xD1) && trail >= 0x80 && trail <= 0xBF &&
                       !(lead == 0xD1 && trail > 0x9F);
            const char32_t scalar = static_cast<char32_t>(((lead & 0x1F) << 6) | (trail & 0x3F));
            // U+0400 to U+040F move by 0x50, U+0410 to U+042F by 0x20, and the rest is lower case
            // already. For example the bytes D0 86 are U+0406, which becomes U+0456 and is written
            // back as D1 96.
            const char32_t lower = scalar < 0x0410 ? scalar + 0x50 : scalar < 0x0430 ? scalar + 0x20 : scalar;
            lowered[index] = static_cast<char>(0xC0 | (lower >> 6));
            lowered[index + 1] = static_cast<char>(0x80 | (lower & 0x3F));
        }
        // One pair outside the block ends the loop with lowered only partly filled, so the buffer
        // is searched only when every pair passed.
        if (cyrillic) {
            return std::binary_search(sorted.begin(), sorted.end(), std::string_view(lowered.data(), word.size()));
        }
    }
    // Mixed scripts, accented Latin, words with a curly apostrophe and long words end up here, at
    // the cost of a string allocation.
    const std::string lowered = Unicode::lowercased(word);
    return std::binary_search(sorted.begin(), sorted.end(), std::string_view(lowered));
}

std::vector<NameToken> GivenNameTagger::nameTokens(std::string_view text) const {
    const ScanText scanned(text);
    const auto words = Prefilters::enabled ? wordRanges(scanned) : words_.ranges(scanned);
    std::vector<NameToken> tokens;
    for (std::size_t index = 0; index < words.size(); ++index) {
        // The word is looked up whole, so "Anna-Maria" and "Anna's" are not found through "anna".
        // Its case is ignored here: "anna" gives a token too, and NERDetector later drops tokens
        // that start in lower case.
        if (!isGivenName(scanned.slice(words[index]))) {
            continue;
        }
        TextRange range = words[index];
        // The next word has to start exactly one byte after the range, and that byte has to be a
        // space; testing the position first also keeps text[range.upperBound] inside the text. In
        // "Anna Kovalenko" the range [0, 4) meets a word at 5 and grows to [0, 14).
        while (index + 1 < words.size() && words[index + 1].lowerBound == range.upperBound + 1 &&
               text[range.upperBound] == ' ' && startsUpperCase(scanned.slice(words[index + 1]))) {
            // Moving index along uses up the joined word, so in "Anna Maria Kovalenko" the listed
            // "Maria" does not start a second, overlapping token.
            range.upperBound = words[++index].upperBound;
        }
        tokens.push_back({range, "PersonalName"});
    }
    return tokens;
}

} // namespace RuvoPIIDetection
