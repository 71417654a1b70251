#pragma once

#include <Platform/DataDetection/DataDetecting.hpp>
#include <RuvoPIIDetection/PIIDetector.hpp>

#include <cstdint>
#include <memory>

namespace RuvoPIIDetection {

using Platform::DataDetection::DataDetecting;
using Platform::DataDetection::DataDetectorResult;
using Platform::DataDetection::LinkAddress;
namespace CheckingType = Platform::DataDetection::CheckingType;

/// E-mail addresses, phone numbers, postal addresses, dates and links from a data detector, each checked by its
/// type (an e-mail splits at "@" into a name and a dotted domain, a phone number holds 7 digits, an address 10
/// characters, a date 5; every result at least 3).
class DataDetectorBasedDetector final : public PIIDetector {
public:
    /// Over the stand-in (`PatternDataDetector`) for `enabledTypes`; without one (no supported kind) it finds
    /// nothing.
    explicit DataDetectorBasedDetector(std::uint64_t enabledTypes);
    explicit DataDetectorBasedDetector(std::shared_ptr<const DataDetecting> dataDetector);

    [[nodiscard]] std::string_view name() const override { return "DataDetectorBasedDetector"; }
    [[nodiscard]] std::vector<PIIType> detectedTypes() const override;
    [[nodiscard]] std::vector<PIIMatch> detect(std::string_view text) const override;

    [[nodiscard]] bool hasDataDetector() const { return dataDetector_ != nullptr; }

private:
    std::shared_ptr<const DataDetecting> dataDetector_;
};

} // namespace RuvoPIIDetection
