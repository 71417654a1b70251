// Dictation end to end on the installed English model: speech made by espeak-ng, resampled by sox, captured
// through the audio session's stream and recognised by the transcription service.
#include <RuvoModule/Voice/AudioSession.hpp>
#include <RuvoModule/Voice/ScriptedAudioEngine.hpp>
#include <RuvoModule/Voice/TranscriptionService.hpp>

#include <RuvoTranscription/AppleSpeechTrascriptionEngine.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Speech/SpeechService.hpp>
#include <Platform/Speech/WAVFile.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace RuvoModule {
namespace {

namespace fs = std::filesystem;
using Platform::Speech::AudioPCMBuffer;

bool hasProgram(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

class ScratchFolder {
public:
    ScratchFolder() : path_(fs::temp_directory_path() / ("ruvo-voice-" + std::to_string(::getpid()))) {
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    [[nodiscard]] const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

TEST(VoiceTranscriptionSmoke, SpokenWordsCapturedThroughTheSessionComeBackAsTheFinalText) {
    if (!hasProgram("espeak-ng") || !hasProgram("sox")) {
        GTEST_SKIP() << "espeak-ng or sox is not installed";
    }
    if (!Platform::Speech::LocalSpeechService().isModelInstalled()) {
        GTEST_SKIP() << "the English speech model is not installed";
    }
    const ScratchFolder scratch;
    const fs::path spoken = scratch.path() / "spoken.wav";
    const fs::path resampled = scratch.path() / "resampled.wav";
    ASSERT_EQ(
        std::system(("espeak-ng -v en-us+klatt4 -s 150 -w '" + spoken.string() + "' 'clean up my downloads'").c_str()),
        0);
    ASSERT_EQ(std::system(("sox '" + spoken.string() + "' -r 16000 -c 1 -b 16 '" + resampled.string() + "'").c_str()),
              0);
    const AudioPCMBuffer speech = Platform::Speech::readWAVFile(resampled);
    ASSERT_EQ(speech.sampleRate(), 16000);

    auto engine = std::make_shared<ScriptedAudioEngine>(AudioFormat{16000, 1});
    auto session = std::make_shared<AudioSession>([engine] { return engine; });
    // The clock never moves: only the final result can end the recognition.
    auto clock = std::make_shared<Platform::Concurrency::ManualClock>();
    auto service = std::make_shared<TranscriptionService>(std::make_shared<RuvoTranscription::SpeechRecognizer>(
        std::make_shared<RuvoTranscription::AppleSpeechTrascriptionEngine>(
            Platform::Foundation::Locale("en_US"), Platform::Speech::SpeechService::system(), clock)));
    auto texts = service->start().makeIterator();
    session->prepare();
    session->start();
    auto captured = session->streamSubject().makeIterator();

    // Half a second of silence around the speech, in buffers of the session's size, the last one short.
    const std::size_t pad = 8000;
    std::vector<float> samples(pad, 0.0F);
    samples.insert(samples.end(), speech.samples().begin(), speech.samples().end());
    samples.insert(samples.end(), pad, 0.0F);
    std::size_t delivered = 0;
    for (std::size_t at = 0; at < samples.size(); at += session->bufferSize(), ++delivered) {
        const auto end = std::min(samples.size(), at + session->bufferSize());
        ASSERT_TRUE(engine->deliver(
            AudioPCMBuffer(16000, 1, std::vector<float>(samples.begin() + long(at), samples.begin() + long(end)))));
    }
    const auto request = service->request();
    ASSERT_NE(request, nullptr);
    for (std::size_t i = 0; i < delivered; ++i) {
        auto buffer = captured.next();
        ASSERT_TRUE(buffer);
        request->append(std::move(*buffer));
    }
    // Every buffer reaches the recogniser before the end of the audio.
    (void)request->isCompleted();
    service->task()->finish();

    std::vector<std::string> received;
    while (auto text = texts.next()) {
        received.push_back(std::move(*text));
    }
    // The texts end only after the final one: the clock that would end a recognition without it never moves. The
    // model hears synthetic speech roughly (the Klatt voice best), so only the key word's stem is required.
    ASSERT_FALSE(received.empty());
    EXPECT_NE(received.back().find("download"), std::string::npos) << received.back();
    std::cout << "recognised: " << received.back() << '\n';
    service->stop();
}

} // namespace
} // namespace RuvoModule
