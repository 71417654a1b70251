// The Unicode helpers on any bytes: normalisation, lower-casing and trimming are idempotent, equivalence and the
// canonical hash agree, and grapheme breaking covers the text exactly.
#include "FuzzCheck.hpp"

#include <Platform/Foundation/Unicode.hpp>

namespace Unicode = Platform::Foundation::Unicode;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = RuvoFuzz::text(data, size);

    const std::string composed = Unicode::canonicalComposition(text);
    RUVO_FUZZ_CHECK(Unicode::canonicalComposition(composed) == composed);
    RUVO_FUZZ_CHECK(Unicode::equivalent(text, composed));
    RUVO_FUZZ_CHECK(Unicode::canonicalHash(text) == Unicode::canonicalHash(composed));
    const std::string compatible = Unicode::compatibilityComposition(text);
    RUVO_FUZZ_CHECK(Unicode::compatibilityComposition(compatible) == compatible);

    const std::string lower = Unicode::lowercased(text);
    RUVO_FUZZ_CHECK(Unicode::lowercased(lower) == lower);

    const auto trimmed = Unicode::trimmingWhitespaceAndNewlines(text);
    RUVO_FUZZ_CHECK(Unicode::trimmingWhitespaceAndNewlines(trimmed) == trimmed);

    const auto clusters = Unicode::graphemes(text);
    RUVO_FUZZ_CHECK(clusters.size() == Unicode::graphemeCount(text));
    std::size_t offset = 0;
    for (const auto cluster : clusters) {
        RUVO_FUZZ_CHECK(!cluster.empty() && cluster.data() == text.data() + offset);
        offset += cluster.size();
    }
    RUVO_FUZZ_CHECK(offset == text.size());
    const std::size_t half = clusters.size() / 2;
    const auto prefix = Unicode::graphemePrefix(text, half);
    RUVO_FUZZ_CHECK(prefix.data() == text.data());
    RUVO_FUZZ_CHECK(prefix.size() == (half == 0 ? 0
                                                : static_cast<std::size_t>(clusters[half - 1].data() +
                                                                           clusters[half - 1].size() - text.data())));

    for (const char32_t scalar : Unicode::scalars(text)) {
        RUVO_FUZZ_CHECK(scalar <= 0x10FFFF && !(scalar >= 0xD800 && scalar <= 0xDFFF));
        RUVO_FUZZ_CHECK(Unicode::isWhitespaceOrNewline(scalar) ==
                        (Unicode::isWhitespace(scalar) || Unicode::isNewline(scalar)));
    }
    return 0;
}
