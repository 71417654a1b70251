#pragma once

#include <RuvoPIIDetection/PIIDetector.hpp>

#include <string>

namespace RuvoPIIDetection {

/// Every occurrence of the user's home folder path, case-sensitive and by canonical equivalence, on grapheme
/// boundaries and with no check of the characters around it. The matched text is the home path itself.
class HomeDirectoryDetector final : public PIIDetector {
public:
    /// The home folder of the running process's user (`UserFolders::home()`), read once.
    HomeDirectoryDetector();
    /// `homeDirectory` as given; an empty one finds nothing.
    explicit HomeDirectoryDetector(std::string homeDirectory);

    [[nodiscard]] std::string_view name() const override { return "HomeDirectoryDetector"; }
    [[nodiscard]] std::vector<PIIType> detectedTypes() const override { return {PIIType::homeDirectory}; }
    [[nodiscard]] std::vector<PIIMatch> detect(std::string_view text) const override;

    [[nodiscard]] const std::string& homeDirectory() const { return homeDirectory_; }

private:
    std::string homeDirectory_;
    /// The NFC form of `homeDirectory_`, searched for in texts that are not in NFC.
    std::string canonicalHome_;
    bool homeIsCanonical_ = true;
    bool homeIsASCII_ = true;
};

} // namespace RuvoPIIDetection
