// The JSON reader and writer: whatever reads writes, writes the same text again, and reads back as the same value;
// what reads whole also reads kept to its top level, with the same members there and null for deeper containers.
#include "FuzzCheck.hpp"

#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONValue.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

#include <optional>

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

/// The same number, whichever reader classified it.
bool sameScalar(const JSONValue& a, const JSONValue& b) {
    const bool aNumber = a.kind() == JSONValue::Kind::number || a.kind() == JSONValue::Kind::integer;
    const bool bNumber = b.kind() == JSONValue::Kind::number || b.kind() == JSONValue::Kind::integer;
    if (aNumber && bNumber) {
        const auto asDouble = [](const JSONValue& value) {
            return value.intValue() ? static_cast<double>(*value.intValue()) : *value.doubleValue();
        };
        return asDouble(a) == asDouble(b);
    }
    return a == b;
}

bool isContainer(const JSONValue& value) {
    return value.arrayValue() != nullptr || value.objectValue() != nullptr;
}

/// `top` is `whole` read to one level: the same kind and members, each container among them null.
bool keepsTopLevel(const JSONValue& whole, const JSONValue& top) {
    if (const auto* array = whole.arrayValue()) {
        const auto* kept = top.arrayValue();
        if (!kept || kept->size() != array->size()) {
            return false;
        }
        for (std::size_t i = 0; i < array->size(); ++i) {
            if (isContainer((*array)[i]) ? !(*kept)[i].isNull() : !sameScalar((*array)[i], (*kept)[i])) {
                return false;
            }
        }
        return true;
    }
    if (const auto* object = whole.objectValue()) {
        const auto* kept = top.objectValue();
        if (!kept || kept->size() != object->size()) {
            return false;
        }
        for (const auto& [key, member] : *object) {
            const JSONValue* counterpart = kept->find(key);
            if (!counterpart || (isContainer(member) ? !counterpart->isNull() : !sameScalar(member, *counterpart))) {
                return false;
            }
        }
        return true;
    }
    return sameScalar(whole, top);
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
    std::optional<JSONValue> top;
    try {
        top = JSONReader::readTop(text, 1);
    } catch (const DecodingError&) {
    }
    RUVO_FUZZ_CHECK(top.has_value() && keepsTopLevel(value, *top));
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
