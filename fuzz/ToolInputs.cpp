// The texts the model hands the tools, on any bytes: session folder names are single safe components and stable,
// dates read back as themselves, brace expansion and glob translation keep their shape, search terms hold no
// separator, shell output becomes UTF-8 and its progress lines stay short, and the estimator's one-pass character
// count agrees with the break iterator. The input's first line is the text, the rest a second text where one is
// needed.
#include "FuzzCheck.hpp"

#include <RuvoHarness/Engine/Paths.hpp>
#include <RuvoHarness/Engine/TokenEstimator.hpp>
#include <RuvoHarness/Tools/BashTool.hpp>
#include <RuvoHarness/Tools/CompiledGlob.hpp>
#include <RuvoHarness/Tools/ToolArguments.hpp>
#include <RuvoHarness/Tools/ToolSearchTool.hpp>

#include <Platform/Foundation/JSONWriter.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>

using namespace RuvoHarness;
namespace Unicode = Platform::Foundation::Unicode;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = RuvoFuzz::text(data, size);
    const RuvoFuzz::TwoParts parts(input);

    const std::string name = Paths::sessionFolderName(parts.first);
    RUVO_FUZZ_CHECK(!name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos);
    RUVO_FUZZ_CHECK(name.front() != '.' && name.back() != '.');
    RUVO_FUZZ_CHECK(Platform::Foundation::isValidUTF8(name));
    RUVO_FUZZ_CHECK(Paths::sessionFolderName(name) == name);

    if (const auto date = dateFromISO8601(parts.first)) {
        RUVO_FUZZ_CHECK(dateFromISO8601(date->iso8601String()) == date);
        RUVO_FUZZ_CHECK(parseISO8601Day(iso8601Day(*date)) <= date);
    }

    const auto alternatives = CompiledGlob::expandBraces(parts.first);
    RUVO_FUZZ_CHECK(!alternatives.empty() && alternatives.size() <= CompiledGlob::maxAlternatives);
    if (parts.first.find('{') == std::string_view::npos) {
        RUVO_FUZZ_CHECK(alternatives.size() == 1 && alternatives.front() == parts.first);
    }
    for (std::size_t i = 0; i < std::min<std::size_t>(alternatives.size(), 8); ++i) {
        const std::string regex = CompiledGlob::translate(alternatives[i]);
        RUVO_FUZZ_CHECK(regex.starts_with('^') && regex.ends_with('$'));
        // Past a handful of stars ICU alone backtracks until its own time limit (seconds), which proves nothing more
        // and, on a loaded machine, outlasts the fuzzer's time-out.
        if (std::count(alternatives[i].begin(), alternatives[i].end(), '*') <= 16) {
            (void)CompiledGlob(regex).matches(parts.second);
        }
    }

    for (const auto& term : ToolSearchTool::terms(parts.first)) {
        RUVO_FUZZ_CHECK(!term.empty() && term.find(',') == std::string::npos && term.find('\t') == std::string::npos &&
                        term.find(' ') == std::string::npos);
    }

    const std::string combined = BashTool::combinedOutput(parts.first, parts.second);
    RUVO_FUZZ_CHECK(Platform::Foundation::isValidUTF8(combined));
    if (Platform::Foundation::isValidUTF8(parts.first)) {
        RUVO_FUZZ_CHECK(combined.starts_with(parts.first));
    }
    if (const auto line = BashTool::progressLine(input, parts.second)) {
        RUVO_FUZZ_CHECK(!line->empty() && Platform::Foundation::isValidUTF8(*line));
        RUVO_FUZZ_CHECK(Unicode::graphemeCount(*line) <= 200);
        RUVO_FUZZ_CHECK(line->find_first_of("\r\n") == std::string::npos);
    }

    RUVO_FUZZ_CHECK(TokenEstimator::characterCount(input) == static_cast<std::int64_t>(Unicode::graphemeCount(input)));
    return 0;
}
