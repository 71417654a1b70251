// Player messages from a page: any JSON gives no event, an action with a non-empty text, or a stop with seconds of
// at least 0.
#include "FuzzCheck.hpp"

#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/ModalVideo/ModalVideoEvent.hpp>

using namespace Platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Foundation::JSONValue message;
    try {
        message = Foundation::JSONReader::read(RuvoFuzz::text(data, size));
    } catch (const Foundation::DecodingError&) {
        return 0;
    }
    const auto event = ModalVideo::ModalVideoEvent::fromMessage(message);
    if (!event) {
        return 0;
    }
    if (const auto* stop = event->asStop()) {
        RUVO_FUZZ_CHECK(stop->watchedSeconds >= 0);
    } else {
        RUVO_FUZZ_CHECK(!event->asAction()->text.empty());
    }
    (void)event->description();
    return 0;
}
