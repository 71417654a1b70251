// URI lists from the clipboard: every URL found is a file URL that reads back the same and appears in the list.
#include "FuzzCheck.hpp"

#include <Platform/Pasteboard/Pasteboard.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view list = RuvoFuzz::text(data, size);
    for (const auto& url : Platform::Pasteboard::fileURLs(list)) {
        RUVO_FUZZ_CHECK(url.isFileURL());
        RUVO_FUZZ_CHECK(Platform::Foundation::URL::parse(url.absoluteString()) == url);
        RUVO_FUZZ_CHECK(list.find(url.absoluteString()) != std::string_view::npos);
        (void)url.filePath();
    }
    return 0;
}
