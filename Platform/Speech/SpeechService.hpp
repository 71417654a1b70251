#pragma once

#include <Platform/Foundation/Locale.hpp>
#include <Platform/Speech/Recognizer.hpp>

#include <filesystem>
#include <memory>
#include <vector>

namespace Platform::Speech {

/// Whether the user lets the program recognise speech, with the raw values the platform reports.
enum class AuthorizationStatus : int { notDetermined = 0, denied = 1, restricted = 2, authorized = 3 };

/// The speech service of the system: recognisers by locale, the supported locales and the authorisation.
class SpeechService {
public:
    virtual ~SpeechService() = default;

    /// A recogniser for `locale`; none when the service cannot recognise its language.
    [[nodiscard]] virtual std::shared_ptr<Recognizer> makeRecognizer(const Foundation::Locale& locale) = 0;
    [[nodiscard]] virtual std::vector<Foundation::Locale> supportedLocales() const = 0;
    /// The current authorisation, without asking.
    [[nodiscard]] virtual AuthorizationStatus authorizationStatus() const = 0;
    /// Asks the user; returns once answered.
    virtual AuthorizationStatus requestAuthorization() = 0;

    /// The local recogniser over the installed English model.
    [[nodiscard]] static std::shared_ptr<SpeechService> system();
};

/// Offline recognition of English over pocketsphinx and its acoustic model, language model and dictionary. A
/// recogniser exists for English locales and for locales without a language (C, POSIX) while the model is installed.
/// Linux asks no permission for speech recognition, so the authorisation is always "authorized".
class LocalSpeechService final : public SpeechService {
public:
    /// Where Debian's English model package installs the model.
    [[nodiscard]] static std::filesystem::path defaultModelFolder();

    /// `modelFolder` holds "en-us/" (the acoustic model), "en-us.lm.bin" and "cmudict-en-us.dict".
    explicit LocalSpeechService(std::filesystem::path modelFolder = defaultModelFolder());

    [[nodiscard]] std::shared_ptr<Recognizer> makeRecognizer(const Foundation::Locale& locale) override;
    [[nodiscard]] std::vector<Foundation::Locale> supportedLocales() const override;
    [[nodiscard]] AuthorizationStatus authorizationStatus() const override { return AuthorizationStatus::authorized; }
    AuthorizationStatus requestAuthorization() override { return AuthorizationStatus::authorized; }

    /// Whether the model files are all present.
    [[nodiscard]] bool isModelInstalled() const;

private:
    std::filesystem::path modelFolder_;
};

} // namespace Platform::Speech
