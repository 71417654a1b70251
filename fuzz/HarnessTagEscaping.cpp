// Harness-tag escaping: only "<" become "&lt;", escaping twice changes nothing more, text without "<" comes back
// unchanged, and the queued-request note is always written and reads back as the escaped request.
#include "FuzzCheck.hpp"

#include <RuvoHarnessAdapter/Control/ChatToolGuidance.hpp>

#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONValue.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

#include <algorithm>
#include <string>

using namespace RuvoHarnessAdapter::ChatToolGuidance;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = RuvoFuzz::text(data, size);

    const std::string escaped = escapingHarnessTags(std::string(text));
    const auto lessThans = [](std::string_view s) { return std::ranges::count(s, '<'); };
    const auto replaced = lessThans(text) - lessThans(escaped);
    RUVO_FUZZ_CHECK(replaced >= 0);
    RUVO_FUZZ_CHECK(escaped.size() == text.size() + 3 * static_cast<std::size_t>(replaced));
    if (lessThans(text) == 0) {
        RUVO_FUZZ_CHECK(escaped == text);
    }
    RUVO_FUZZ_CHECK(escapingHarnessTags(escaped) == escaped);

    const auto note = queuedRequestNote(text);
    RUVO_FUZZ_CHECK(note.has_value());
    RUVO_FUZZ_CHECK(Platform::Foundation::isValidUTF8(*note));
    const auto value = Platform::Foundation::JSONReader::read(*note);
    const auto* object = value.objectValue();
    RUVO_FUZZ_CHECK(object != nullptr && object->size() == 1);
    const auto* request = object->find("queued_request");
    RUVO_FUZZ_CHECK(request != nullptr && request->stringValue() != nullptr);
    if (Platform::Foundation::isValidUTF8(text)) {
        RUVO_FUZZ_CHECK(*request->stringValue() == escaped);
    }
    return 0;
}
