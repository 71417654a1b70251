#pragma once

#include <Platform/Foundation/FieldTable.hpp>
#include <Platform/Foundation/Locale.hpp>

#include <string>

namespace RuvoTranscription {

/// Text recognised so far (or in the end), and the language it is taken to be in.
struct SpeechRecognitionResult {
    std::string formattedString;
    Platform::Foundation::Locale::LanguageCode language;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("formattedString", &SpeechRecognitionResult::formattedString),
                                               field("language", &SpeechRecognitionResult::language));
    }();
    friend bool operator==(const SpeechRecognitionResult& a, const SpeechRecognitionResult& b) {
        return fields.equal(a, b);
    }
};

} // namespace RuvoTranscription

template <>
struct std::hash<RuvoTranscription::SpeechRecognitionResult>
    : Platform::Foundation::FieldTableHash<RuvoTranscription::SpeechRecognitionResult> {};
