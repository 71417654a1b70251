// Keyboard configuration files: any text names layouts that are neither empty nor hold a separator.
#include "FuzzCheck.hpp"

#include <RuvoToolAdapters/InputLanguageSources.hpp>

using namespace RuvoToolAdapters;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(RuvoFuzz::text(data, size));
    for (const std::string_view file :
         {InputLanguageSources::localedKeyboardFile, InputLanguageSources::debianKeyboardFile}) {
        const InputLanguageSources sources([](std::string_view) { return std::optional<std::string>(); },
                                           [&](const std::filesystem::path& path) -> std::optional<std::string> {
                                               if (path == file) {
                                                   return text;
                                               }
                                               return std::nullopt;
                                           });
        for (const std::string& layout : sources.configuredLayouts()) {
            RUVO_FUZZ_CHECK(!layout.empty() && layout.find(',') == std::string::npos);
            RUVO_FUZZ_CHECK(layout.front() != ' ' && layout.back() != ' ');
        }
    }
    return 0;
}
