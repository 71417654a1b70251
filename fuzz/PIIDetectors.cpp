// Every hit of every detector lies inside the text, starts and ends on grapheme boundaries, and carries the text of
// its range (the home folder's own spelling for a home-folder hit); the editor's findings never overlap; and every
// detector gives the same hits without its prefilters, the file names the same as the patterns without their
// look-ahead; and every hit of the data detector lies inside one it gives when the phone library validates nothing.
#include "FuzzCheck.hpp"

#include <RuvoPIIDetection/Detectors/CapitalizedCyrillicNameDetector.hpp>
#include <RuvoPIIDetection/Detectors/DataDetectorBasedDetector.hpp>
#include <RuvoPIIDetection/Detectors/FilenameDetector.hpp>
#include <RuvoPIIDetection/Detectors/HomeDirectoryDetector.hpp>
#include <RuvoPIIDetection/Detectors/IBANDetector.hpp>
#include <RuvoPIIDetection/Detectors/IDNumberDetector.hpp>
#include <RuvoPIIDetection/Detectors/KnownFileExtensions.hpp>
#include <RuvoPIIDetection/Detectors/NERDetector.hpp>
#include <RuvoPIIDetection/Detectors/PathDetector.hpp>
#include <RuvoPIIDetection/Detectors/PatternMatcher.hpp>
#include <RuvoPIIDetection/Detectors/RegexDetector.hpp>
#include <RuvoPIIDetection/Detectors/SecretDetector.hpp>
#include <RuvoPIIDetection/PIIEditor.hpp>

#include <Platform/DataDetection/PatternDataDetector.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Unicode = Platform::Foundation::Unicode;
using namespace RuvoPIIDetection;

namespace {

const PatternMatcher& plainFilenamePatterns() {
    static const PatternMatcher matcher(
        std::vector<std::string>{
            "[\"\u201C\u00AB'][^\"\u201C\u201D\u00AB\u00BB'\\n]{1,120}\\.(?:" + KnownFileExtensions::alternation() +
                ")[\"\u201D\u00BB']",
            R"((?<![\w/@.\-])[\w\-()\[\]]+(?:\.[\w\-]+)*\.(?:)" + KnownFileExtensions::alternation() +
                R"()(?![\w/]))",
        },
        PatternMatcher::Options::caseInsensitive);
    return matcher;
}

std::shared_ptr<const PIIDetector> dataDetector(std::size_t phoneValidationLimit) {
    return std::make_shared<DataDetectorBasedDetector>(std::make_shared<Platform::DataDetection::PatternDataDetector>(
        CheckingType::date | CheckingType::address | CheckingType::link | CheckingType::phoneNumber,
        Platform::DataDetection::PatternDataDetector::defaultPhoneRegion(), phoneValidationLimit));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first line is the home folder, the rest the text.
    const RuvoFuzz::TwoParts input(RuvoFuzz::text(data, size));
    const std::string_view text = input.second;
    const std::vector<std::shared_ptr<const PIIDetector>> detectors{
        std::make_shared<RegexDetector>(),
        std::make_shared<HomeDirectoryDetector>(std::string(input.first)),
        std::make_shared<PathDetector>(),
        std::make_shared<FilenameDetector>(),
        std::make_shared<SecretDetector>(),
        std::make_shared<IBANDetector>(),
        std::make_shared<IDNumberDetector>(),
        std::make_shared<NERDetector>(),
        // Without a limit of phone validations, which the prefilters' check would otherwise have to reach too.
        dataDetector(std::numeric_limits<std::size_t>::max()),
        std::make_shared<CapitalizedCyrillicNameDetector>(),
    };

    std::vector<bool> boundary(text.size() + 1, false);
    for (const auto cluster : Unicode::graphemes(text)) {
        boundary[static_cast<std::size_t>(cluster.data() - text.data())] = true;
    }
    boundary[text.size()] = true;
    const auto check = [&](const PIIDetector& detector, const std::vector<PIIMatch>& hits) {
        for (const auto& match : hits) {
            const auto [lower, upper] = match.range;
            RUVO_FUZZ_CHECK(lower < upper && upper <= text.size());
            RUVO_FUZZ_CHECK(boundary[lower] && boundary[upper]);
            RUVO_FUZZ_CHECK(match.detectorName == detector.name());
            if (match.type == PIIType::homeDirectory) {
                RUVO_FUZZ_CHECK(match.matchedText == input.first);
                RUVO_FUZZ_CHECK(Unicode::equivalent(text.substr(lower, upper - lower), input.first));
            } else {
                RUVO_FUZZ_CHECK(match.matchedText == text.substr(lower, upper - lower));
            }
        }
    };
    std::vector<PIIMatch> dataHits;
    for (const auto& detector : detectors) {
        const auto hits = detector->detect(text);
        Prefilters::enabled = false;
        const auto plain = detector->detect(text);
        Prefilters::enabled = true;
        RUVO_FUZZ_CHECK(hits == plain);
        check(*detector, hits);
        if (detector->name() == "DataDetectorBasedDetector") {
            dataHits = hits;
        }
    }
    const auto bounded = dataDetector(0);
    const auto shaped = bounded->detect(text);
    check(*bounded, shaped);
    for (const PIIMatch& hit : dataHits) {
        RUVO_FUZZ_CHECK(std::any_of(shaped.begin(), shaped.end(), [&](const PIIMatch& outer) {
            return outer.range.lowerBound <= hit.range.lowerBound && hit.range.upperBound <= outer.range.upperBound;
        }));
    }
    const FilenameDetector filenames;
    RUVO_FUZZ_CHECK(filenames.detect(text) == plainFilenamePatterns().scan(text, PIIType::filename, filenames.name()));
    const auto settled = PIIEditor(detectors).detectPII(text);
    for (std::size_t index = 1; index < settled.size(); ++index) {
        RUVO_FUZZ_CHECK(settled[index - 1].range.upperBound <= settled[index].range.lowerBound);
    }
    return 0;
}
