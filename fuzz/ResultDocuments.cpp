// Result documents read back by the typed decode: anything that reads writes, and what it writes reads back equal
// and writes the same text again; only the decoder's errors and the version and kind failures stop a read.
#include "FuzzCheck.hpp"

#include <AgentAbilitiesCore/ResultSchema/Clean.hpp>
#include <AgentAbilitiesCore/ResultSchema/Level.hpp>
#include <AgentAbilitiesCore/ResultSchema/Scan.hpp>

#include <Platform/Foundation/DecodingError.hpp>

#include <functional>
#include <optional>

namespace R = AgentAbilitiesCore::ResultSchemaV2;

namespace {

template <typename T> void roundTrip(std::string_view text) {
    std::optional<T> document;
    try {
        document.emplace(R::decode<T>(text));
    } catch (const Platform::Foundation::DecodingError&) {
        return;
    } catch (const R::DecodingFailure&) {
        return;
    }
    const std::string written = R::encoder().encode(*document);
    const T reread = R::decode<T>(written);
    RUVO_FUZZ_CHECK(reread == *document);
    RUVO_FUZZ_CHECK(std::hash<T>{}(reread) == std::hash<T>{}(*document));
    RUVO_FUZZ_CHECK(R::encoder().encode(reread) == written);
    RUVO_FUZZ_CHECK(R::json(reread).has_value());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = RuvoFuzz::text(data, size);
    roundTrip<R::Scan>(text);
    roundTrip<R::Level>(text);
    roundTrip<R::Clean>(text);
    return 0;
}
