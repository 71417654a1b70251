// Recognition on the installed English model, over a sentence spoken by espeak-ng (Fixtures/make-fixtures.sh).
#include <RuvoTranscription/AppleSpeechTrascriptionEngine.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Speech/WAVFile.hpp>

#include <gtest/gtest.h>

namespace RuvoTranscription {
namespace {

using Platform::Foundation::Locale;
using Platform::Speech::AudioPCMBuffer;

const std::string sentence = std::string(RUVO_TEST_DIR) + "/Fixtures/sentence.wav";
const SpeechRecognitionTask::Configuration autodetect{LanguageDetectionBehavior::autodetect()};

std::vector<SpeechRecognitionEvent> drain(SpeechRecognitionTask::Events::Iterator& iterator) {
    std::vector<SpeechRecognitionEvent> events;
    while (auto event = iterator.next()) {
        events.push_back(std::move(*event));
    }
    return events;
}

/// The mono fixture at 48 kHz stereo, by linear interpolation, in 20 ms buffers.
std::vector<AudioPCMBuffer> asStereoBuffers(const AudioPCMBuffer& mono) {
    const auto& in = mono.samples();
    const double step = mono.sampleRate() / 48000.0;
    std::vector<float> stereo;
    for (double at = 0; at + 1 < static_cast<double>(in.size()); at += step) {
        const auto index = static_cast<std::size_t>(at);
        const float value =
            in[index] + static_cast<float>(at - static_cast<double>(index)) * (in[index + 1] - in[index]);
        stereo.push_back(value);
        stereo.push_back(value);
    }
    std::vector<AudioPCMBuffer> buffers;
    constexpr std::size_t perBuffer = 960 * 2;
    for (std::size_t at = 0; at < stereo.size(); at += perBuffer) {
        const auto end = std::min(stereo.size(), at + perBuffer);
        buffers.emplace_back(48000, 2, std::vector<float>(stereo.begin() + long(at), stereo.begin() + long(end)));
    }
    return buffers;
}

void expectFinalEnglishText(const std::vector<SpeechRecognitionEvent>& events, bool partialExpected) {
    ASSERT_FALSE(events.empty());
    const auto& last = events.back();
    ASSERT_EQ(last.eventCase(), SpeechRecognitionEvent::Case::final);
    EXPECT_FALSE(last.result()->formattedString.empty());
    EXPECT_EQ(last.result()->language, "en");
    const auto partials = std::count_if(events.begin(), events.end(), [](const SpeechRecognitionEvent& e) {
        return e.eventCase() == SpeechRecognitionEvent::Case::partial;
    });
    if (partialExpected) {
        EXPECT_GE(partials, 1);
    }
    EXPECT_EQ(partials + 1, static_cast<long>(events.size())) << "only partial results come before the final one";
}

TEST(LocalRecognition, RecognisesASpokenFileWithPartialResultsThenTheFinalOne) {
    AppleSpeechTrascriptionEngine engine(Locale("en_US.UTF-8"));
    ASSERT_TRUE(engine.isAvailable());
    EXPECT_EQ(engine.supportedLanguages(), std::set<std::string>{"en"});
    const auto task =
        engine.makeTask(SpeechRecognitionRequest::file({Platform::Foundation::URL::fileURL(sentence)}), autodetect);
    auto events = task.result().makeIterator();
    expectFinalEnglishText(drain(events), true);
}

TEST(LocalRecognition, LiveAudioAppendedFromAnotherThreadKeepsItsFinalTextAfterFinish) {
    // The clock never moves: only the final result can end the events.
    auto clock = std::make_shared<Platform::Concurrency::ManualClock>();
    AppleSpeechTrascriptionEngine engine(Locale("C"), Platform::Speech::SpeechService::system(), clock);
    auto audio = std::make_shared<SpeechAudioBufferRecognitionRequest>();
    const auto task = engine.makeTask(SpeechRecognitionRequest::audioBuffer(audio), autodetect);
    auto events = task.result().makeIterator();
    // The engine installs its consumer on the request's executor; appends queued after it reach the recogniser.
    (void)audio->isCompleted();
    const auto buffers = asStereoBuffers(Platform::Speech::readWAVFile(sentence));
    Platform::Concurrency::Task<void> appending([&] {
        for (const auto& buffer : buffers) {
            audio->append(buffer);
        }
    });
    appending.value();
    // Appends are only scheduled; waiting for the request's steps puts every buffer in the recogniser before the
    // finish, which drops what has not reached it.
    (void)audio->isCompleted();
    task.finish();
    expectFinalEnglishText(drain(events), false);
}

TEST(LocalRecognition, AnUnreadableFileEndsTheTaskWithoutAFinalResult) {
    AppleSpeechTrascriptionEngine engine(Locale("en_US"));
    const auto task = engine.makeTask(
        SpeechRecognitionRequest::file({Platform::Foundation::URL::fileURL("/nonexistent/speech.wav")}), autodetect);
    // The failure may come before any iteration starts; either way the events end and nothing waits for ever.
    try {
        (void)task.final();
        ADD_FAILURE() << "no error";
    } catch (const TranscriptionError& error) {
        EXPECT_EQ(error.description(), "decodingFailed: No final result");
    }
    EXPECT_TRUE(task.result().isFinished());
}

TEST(LocalRecognition, AMissingModelFolderLeavesTheEngineUnavailable) {
    AppleSpeechTrascriptionEngine engine(Locale("en_US"),
                                         std::make_shared<Platform::Speech::LocalSpeechService>("/nonexistent/model"));
    EXPECT_FALSE(engine.isAvailable());
    EXPECT_TRUE(engine.supportedLanguages().empty());
    EXPECT_THROW(
        (void)engine.makeTask(
            SpeechRecognitionRequest::audioBuffer(std::make_shared<SpeechAudioBufferRecognitionRequest>()), autodetect),
        TranscriptionError);
}

} // namespace
} // namespace RuvoTranscription
