// Globs matched by the wildcard automaton answer as the translated expression run by ICU answers. The input is a
// glob, a zero byte and a name; both stay short, so the reference's backtracking stays within its time limit.
#include "FuzzCheck.hpp"

#include <RuvoHarness/Tools/CompiledGlob.hpp>

#include <string>

using RuvoHarness::CompiledGlob;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = RuvoFuzz::text(data, size);
    const std::size_t zero = input.find('\0');
    const std::string_view glob = input.substr(0, zero);
    const std::string_view name = zero == std::string_view::npos ? std::string_view() : input.substr(zero + 1);
    if (glob.size() > 16 || name.size() > 24) {
        return 0;
    }
    const auto compiled = CompiledGlob::compile(glob);
    const auto expanded = CompiledGlob::expandBraces(glob);
    RUVO_FUZZ_CHECK(compiled.size() == expanded.size());
    for (std::size_t i = 0; i < compiled.size() && i < 16; ++i) {
        const CompiledGlob reference(CompiledGlob::translate(expanded[i]));
        RUVO_FUZZ_CHECK(compiled[i].regex() == reference.regex());
        RUVO_FUZZ_CHECK(compiled[i].matches(name) == reference.matches(name));
    }
    return 0;
}
