// Server-sent-event framing: any body gives the same events however it is cut into reads, byte by byte included,
// framed one event at a time and read as views a read at a time, and every event's name and data are valid UTF-8.
#include "FuzzCheck.hpp"

#include <RuvoHarnessGateway/Streaming/SSEFramer.hpp>

#include <Platform/Foundation/EncodingError.hpp>
#include <Platform/Foundation/JSONValue.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

#include <vector>

using RuvoHarnessGateway::SSEEvent;
using RuvoHarnessGateway::SSEFramer;

namespace {

std::vector<SSEEvent> framed(std::string_view body, std::size_t cut) {
    SSEFramer framer;
    std::vector<SSEEvent> events;
    const auto collect = [&](SSEEvent event) { events.push_back(std::move(event)); };
    framer.feed(body.substr(0, cut), collect);
    framer.feed(body.substr(cut), collect);
    if (auto last = framer.finish()) {
        events.push_back(std::move(*last));
    }
    return events;
}

/// Checked by the JSON writer, which refuses text that is not valid UTF-8.
bool isUTF8(std::string_view text) {
    try {
        (void)Platform::Foundation::JSONWriter::write(Platform::Foundation::JSONValue(text));
        return true;
    } catch (const Platform::Foundation::EncodingError&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body = RuvoFuzz::text(data, size);
    const auto whole = framed(body, 0);
    RUVO_FUZZ_CHECK(framed(body, size == 0 ? 0 : data[0] % (size + 1)) == whole);
    RUVO_FUZZ_CHECK(framed(body, size / 2) == whole);

    SSEFramer byteWise;
    std::vector<SSEEvent> bytes;
    for (char byte : body) {
        if (auto event = byteWise.feed(byte)) {
            bytes.push_back(std::move(*event));
        }
    }
    if (auto last = byteWise.finish()) {
        bytes.push_back(std::move(*last));
    }
    RUVO_FUZZ_CHECK(bytes == whole);

    SSEFramer oneByOne;
    std::vector<SSEEvent> single;
    for (std::size_t used = 0; used < body.size();) {
        std::size_t events = 0;
        used += oneByOne.feedUntilEvent(body.substr(used), [&](SSEEvent event) {
            single.push_back(std::move(event));
            ++events;
        });
        RUVO_FUZZ_CHECK(events <= 1);
    }
    if (auto last = oneByOne.finish()) {
        single.push_back(std::move(*last));
    }
    RUVO_FUZZ_CHECK(single == whole);

    // Views of each read's events, the visitor stopping after every third one and the rest fed again.
    SSEFramer viewed;
    std::vector<SSEEvent> views;
    const std::size_t cut = size / 3;
    for (const std::string_view read : {body.substr(0, cut), body.substr(cut)}) {
        for (std::size_t used = 0; used < read.size();) {
            used += viewed.feedWhile(read.substr(used), [&](RuvoHarnessGateway::SSEEventView event) {
                views.push_back(SSEEvent{event.event, std::string(event.data)});
                return views.size() % 3 != 0;
            });
        }
    }
    if (auto last = viewed.finish()) {
        views.push_back(std::move(*last));
    }
    RUVO_FUZZ_CHECK(views == whole);

    for (const SSEEvent& event : whole) {
        RUVO_FUZZ_CHECK(isUTF8(event.data) && isUTF8(event.event.value_or("")));
    }
    return 0;
}
