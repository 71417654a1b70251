/*
 * Collects and counts characters by grapheme cluster, judging each by its first scalar; pure ASCII
 * takes a shorter path that looks at bytes.
 */
#include <RuvoPIIDetection/Detectors/CharacterTests.hpp>

#include <Platform/Foundation/Unicode.hpp>

namespace RuvoPIIDetection::CharacterTests {

namespace Unicode = Platform::Foundation::Unicode;

std::vector<char32_t> firstScalars(std::string_view text) {
    std::vector<char32_t> scalars;
    for (const auto cluster : Unicode::graphemes(text)) {
        // The offset starts at zero for each cluster, so its first scalar is the one read and
        // combining marks after it are ignored.
        std::size_t offset = 0;
        scalars.push_back(Unicode::detail::decodeScalar(cluster, offset));
    }
    return scalars;
}

bool isNumberCharacter(char32_t firstScalar) {
    return Unicode::hasNumericType(firstScalar);
}

std::vector<char32_t> numberCharacters(std::string_view text) {
    std::vector<char32_t> numbers;
    for (const char32_t scalar : firstScalars(text)) {
        if (isNumberCharacter(scalar)) {
            numbers.push_back(scalar);
        }
    }
    return numbers;
}

std::size_t numberCharacterCount(std::string_view text) {
    // In ASCII only the digits have a numeric type, and each starts a cluster of its own.
    std::size_t digits = 0;
    for (const char byte : text) {
        if (static_cast<unsigned char>(byte) >= 0x80) {
            // One byte outside ASCII drops the count so far and recounts the whole text, so digits
            // already seen aren't counted twice.
            return numberCharacters(text).size();
        }
        digits += byte >= '0' && byte <= '9' ? 1 : 0;
    }
    return digits;
}

} // namespace RuvoPIIDetection::CharacterTests
