// Long arguments quoted back in an answer: the first line is an argument (repeated until it is longer than the
// bound), the rest the answer's text around it, quoted as it is and backslash-escaped. An answer's string that is
// the argument becomes its kept part and the ellipsis, one that does not quote it stays as it was, what was valid
// UTF-8 stays so, and nothing escapes.
#include "FuzzCheck.hpp"

#include <SparrowickRSkill/QuotedArguments.hpp>

#include <Platform/Foundation/JSONWriter.hpp>
#include <Platform/Foundation/Unicode.hpp>

using SparrowickRSkill::QuotedArguments;
using namespace Platform::Foundation;

namespace {

std::string escaped(std::string_view text) {
    std::string result;
    for (const char character : text) {
        if (character == '.' || character == '"' || character == '\\' || character == '-') {
            result.push_back('\\');
        }
        result.push_back(character);
    }
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const RuvoFuzz::TwoParts parts(RuvoFuzz::text(data, size));
    if (parts.first.empty()) {
        return 0;
    }
    std::string argument(parts.first);
    while (argument.size() <= 4 * (QuotedArguments::maximumLength + 1)) {
        argument += parts.first;
    }
    const std::string around(parts.second);
    CleanupLinkCore::BridgeInvocationResult result(around + "\"" + argument + "\"" + around + "\"" + escaped(argument) +
                                                       "\"" + around,
                                                   JSONArray{argument, around}, false);
    QuotedArguments::cut(result, JSONObject{{"apps", JSONArray{argument}}});

    const bool isLong = Unicode::graphemeCount(argument) > QuotedArguments::maximumLength;
    const std::string kept(Unicode::graphemePrefix(argument, QuotedArguments::maximumLength));
    const auto* strings = result.structured.arrayValue();
    RUVO_FUZZ_CHECK(strings != nullptr && strings->size() == 2);
    RUVO_FUZZ_CHECK((*strings)[0] == JSONValue(isLong ? kept + std::string(QuotedArguments::ellipsis) : argument));
    if (around != argument && around.find("\"" + argument + "\"") == std::string::npos) {
        RUVO_FUZZ_CHECK((*strings)[1] == JSONValue(around));
    }
    if (isValidUTF8(argument) && isValidUTF8(around)) {
        RUVO_FUZZ_CHECK(isValidUTF8(result.text));
    }
    return 0;
}
