// The JSON reader and writer: whatever reads writes, writes the same text again, and reads back as the same value.
#include "FuzzCheck.hpp"

#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONValue.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

using namespace Platform::Foundation;

namespace {

/// Equal, except that a whole double is written without a fraction and so reads back as the integer it equals.
bool sameAfterWriting(const JSONValue& read, const JSONValue& reread) {
    if (read.kind() == JSONValue::Kind::number && reread.kind() == JSONValue::Kind::integer) {
        return *read.doubleValue() == static_cast<double>(*reread.intValue());
    }
    if (read.kind() != reread.kind()) {
        return false;
    }
    if (const auto* array = read.arrayValue()) {
        const auto* other = reread.arrayValue();
        if (array->size() != other->size()) {
            return false;
        }
        for (std::size_t i = 0; i < array->size(); ++i) {
            if (!sameAfterWriting((*array)[i], (*other)[i])) {
                return false;
            }
        }
        return true;
    }
    if (const auto* object = read.objectValue()) {
        const auto* other = reread.objectValue();
        if (object->size() != other->size()) {
            return false;
        }
        for (const auto& [key, value] : *object) {
            const JSONValue* counterpart = other->find(key);
            if (!counterpart || !sameAfterWriting(value, *counterpart)) {
                return false;
            }
        }
        return true;
    }
    return read == reread;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    JSONValue value;
    const auto text = RuvoFuzz::text(data, size);
    try {
        value = JSONReader::read(text);
    } catch (const DecodingError&) {
        return 0;
    }
    // A raw NUL is never JSON, wherever it stands.
    RUVO_FUZZ_CHECK(text.find('\0') == std::string_view::npos);
    const JSONEncodingOptions layouts[] = {
        {},
        {.prettyPrinted = true, .sortedKeys = true},
        {.escapesSlashes = false},
    };
    for (const auto& options : layouts) {
        const std::string written = JSONWriter::write(value, options);
        const JSONValue reread = JSONReader::read(written);
        RUVO_FUZZ_CHECK(sameAfterWriting(value, reread));
        // What reads back holds no whole double in the 64-bit range (the reader makes those integers, and -2^63 may
        // be written in exponent form the first time), so from here on value and text stay exactly the same.
        const std::string rewritten = JSONWriter::write(reread, options);
        const JSONValue rereadAgain = JSONReader::read(rewritten);
        RUVO_FUZZ_CHECK(rereadAgain == reread);
        RUVO_FUZZ_CHECK(rereadAgain.hash() == reread.hash());
        RUVO_FUZZ_CHECK(JSONWriter::write(rereadAgain, options) == rewritten);
    }
    return 0;
}
