#pragma once

#include <Platform/Foundation/Locale.hpp>

#include <optional>

namespace RuvoTranscription {

/// Which language to recognise: a given one, or whatever the engine chooses.
class LanguageDetectionBehavior {
public:
    [[nodiscard]] static LanguageDetectionBehavior defined(Platform::Foundation::Locale::LanguageCode code) {
        return LanguageDetectionBehavior(std::move(code));
    }
    [[nodiscard]] static LanguageDetectionBehavior autodetect() { return LanguageDetectionBehavior(std::nullopt); }

    /// The code of `defined`; nothing for `autodetect`.
    [[nodiscard]] const std::optional<Platform::Foundation::Locale::LanguageCode>& languageCode() const {
        return languageCode_;
    }

    friend bool operator==(const LanguageDetectionBehavior&, const LanguageDetectionBehavior&) = default;

private:
    explicit LanguageDetectionBehavior(std::optional<Platform::Foundation::Locale::LanguageCode> code)
        : languageCode_(std::move(code)) {}

    std::optional<Platform::Foundation::Locale::LanguageCode> languageCode_;
};

} // namespace RuvoTranscription
