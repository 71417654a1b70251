// Web pages the fetch and search tools read: the text conversion yields well-formed UTF-8 from well-formed UTF-8,
// trimmed and without runs of blank lines, and the results page gives at most the results asked for, each with a
// title and an address that parses.
#include "FuzzCheck.hpp"

#include <RuvoHarness/Tools/DuckDuckGoSearchProvider.hpp>
#include <RuvoHarness/Tools/WebFetchTool.hpp>

#include <Platform/Foundation/JSONWriter.hpp>
#include <Platform/Foundation/Unicode.hpp>

using RuvoHarness::DuckDuckGoSearchProvider;
using RuvoHarness::WebFetchTool;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string page = RuvoHarness::decodedBody(std::string(RuvoFuzz::text(data, size)));
    RUVO_FUZZ_CHECK(Platform::Foundation::isValidUTF8(page));

    const std::string text = WebFetchTool::htmlToText(page);
    RUVO_FUZZ_CHECK(Platform::Foundation::isValidUTF8(text));
    RUVO_FUZZ_CHECK(text.find("\n\n\n") == std::string::npos);
    RUVO_FUZZ_CHECK(Platform::Foundation::Unicode::trimmingWhitespaceAndNewlines(text).size() == text.size());
    RUVO_FUZZ_CHECK(Platform::Foundation::isValidUTF8(WebFetchTool::decodeEntities(page)));

    const auto results = DuckDuckGoSearchProvider::parseResults(page, 3);
    RUVO_FUZZ_CHECK(results.size() <= 3);
    for (const auto& result : results) {
        RUVO_FUZZ_CHECK(!result.title.empty());
        RUVO_FUZZ_CHECK(Platform::Foundation::URL::parse(result.url.absoluteString()).has_value());
    }
    (void)DuckDuckGoSearchProvider::resolveResultLink(page);
    return 0;
}
