#pragma once

#include <RuvoPIIDetection/PIIDetector.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace RuvoPIIDetection::Testing {

/// A hit as the tables write it: its byte range and its text.
struct Hit {
    std::size_t start = 0;
    std::size_t end = 0;
    std::string text;
    friend bool operator==(const Hit&, const Hit&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Hit& hit) {
        return out << "[" << hit.start << ", " << hit.end << ") \"" << hit.text << "\"";
    }
};

/// The detector's hits on `text`, after checking what every hit must hold: its type is one the detector names, its
/// text is the text of its range and its detector name is the detector's.
inline std::vector<Hit> hitsOf(const PIIDetector& detector, std::string_view text) {
    std::vector<Hit> hits;
    const auto types = detector.detectedTypes();
    for (const auto& match : detector.detect(text)) {
        EXPECT_LE(match.range.upperBound, text.size());
        EXPECT_EQ(match.detectorName, detector.name());
        EXPECT_NE(std::find(types.begin(), types.end(), match.type), types.end());
        if (match.type != PIIType::homeDirectory) {
            EXPECT_EQ(match.matchedText, text.substr(match.range.lowerBound, match.range.length()));
        }
        hits.push_back({match.range.lowerBound, match.range.upperBound, match.matchedText});
    }
    return hits;
}

/// A hit over the first occurrence of `part` in `text`.
inline Hit hitOn(std::string_view text, std::string_view part, std::size_t from = 0) {
    const std::size_t start = text.find(part, from);
    EXPECT_NE(start, std::string_view::npos) << part;
    return {start, start + part.size(), std::string(part)};
}

} // namespace RuvoPIIDetection::Testing

namespace RuvoPIIDetection::Testing {

/// A detector that answers the same matches for every text and counts its calls.
class StubDetector final : public PIIDetector {
public:
    StubDetector(std::string name, std::vector<PIIMatch> matches)
        : name_(std::move(name)), matches_(std::move(matches)) {
        for (auto& match : matches_) {
            match.detectorName = name_;
        }
    }
    [[nodiscard]] std::string_view name() const override { return name_; }
    [[nodiscard]] std::vector<PIIType> detectedTypes() const override { return {}; }
    [[nodiscard]] std::vector<PIIMatch> detect(std::string_view) const override {
        ++calls;
        return matches_;
    }
    mutable std::atomic<int> calls = 0;

private:
    std::string name_;
    std::vector<PIIMatch> matches_;
};

} // namespace RuvoPIIDetection::Testing
