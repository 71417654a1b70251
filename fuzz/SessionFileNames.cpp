// Session ids become file names that stay inside the sessions folder and map to themselves.
#include "FuzzCheck.hpp"

#include <RuvoHarness/Sessions/FileSessionBackend.hpp>

#include <string>

using RuvoHarness::FileSessionBackend;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string name = FileSessionBackend::fileName(RuvoFuzz::text(data, size));
    RUVO_FUZZ_CHECK(name.ends_with(".json") && name.size() > 5);
    const std::string stem = name.substr(0, name.size() - 5);
    RUVO_FUZZ_CHECK(stem.find('/') == std::string::npos && stem.find('\0') == std::string::npos);
    RUVO_FUZZ_CHECK(stem.find("..") == std::string::npos);
    RUVO_FUZZ_CHECK(stem.front() != '.' && stem.back() != '.');
    RUVO_FUZZ_CHECK(FileSessionBackend::fileName(stem) == name);
    return 0;
}
