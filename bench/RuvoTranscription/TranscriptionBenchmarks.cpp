// Appending live audio while the recogniser decodes, and recognising a recorded file, on the installed model.
#include <RuvoTranscription/AppleSpeechTrascriptionEngine.hpp>

#include <Platform/Speech/WAVFile.hpp>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

using namespace RuvoTranscription;
using Platform::Foundation::Locale;
using Platform::Speech::AudioPCMBuffer;

const SpeechRecognitionTask::Configuration autodetect{LanguageDetectionBehavior::autodetect()};

void put(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>(value >> (8 * i)));
    }
}

/// The spoken fixture repeated to `seconds`, as a 16-bit mono file.
std::filesystem::path writeRepeatedSentence(double seconds) {
    const AudioPCMBuffer sentence = Platform::Speech::readWAVFile(RUVO_SPEECH_FIXTURE);
    const auto rate = static_cast<std::uint32_t>(sentence.sampleRate());
    const auto total = static_cast<std::size_t>(seconds * rate);
    const auto path = std::filesystem::temp_directory_path() / "ruvo-transcription-bench.wav";
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    put(out, static_cast<std::uint32_t>(36 + total * 2), 4);
    out.write("WAVEfmt ", 8);
    put(out, 16, 4);
    put(out, 1, 2);
    put(out, 1, 2);
    put(out, rate, 4);
    put(out, rate * 2, 4);
    put(out, 2, 2);
    put(out, 16, 2);
    out.write("data", 4);
    put(out, static_cast<std::uint32_t>(total * 2), 4);
    for (std::size_t i = 0; i < total; ++i) {
        const float sample = sentence.samples()[i % sentence.samples().size()];
        put(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(sample * 32767.0f)) & 0xFFFF, 2);
    }
    return path;
}

void BM_AppendTenMillisecondsWhileDecoding(benchmark::State& state) {
    AppleSpeechTrascriptionEngine engine(Locale("en_US"));
    auto audio = std::make_shared<SpeechAudioBufferRecognitionRequest>();
    const auto task = engine.makeTask(SpeechRecognitionRequest::audioBuffer(audio), autodetect);
    const AudioPCMBuffer tenMilliseconds(48000, 2, std::vector<float>(960, 0.01f));
    for (auto _ : state) {
        audio->append(tenMilliseconds);
    }
    task.cancel();
}
BENCHMARK(BM_AppendTenMillisecondsWhileDecoding)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_RecogniseFiveSecondFile(benchmark::State& state) {
    const auto path = writeRepeatedSentence(5.0);
    AppleSpeechTrascriptionEngine engine(Locale("en_US"));
    // The first task loads the model; later ones reuse it, as the voice input's do.
    (void)engine.makeTask(SpeechRecognitionRequest::file({Platform::Foundation::URL::fileURL(path)}), autodetect)
        .final();
    for (auto _ : state) {
        const auto task =
            engine.makeTask(SpeechRecognitionRequest::file({Platform::Foundation::URL::fileURL(path)}), autodetect);
        benchmark::DoNotOptimize(task.final());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_RecogniseFiveSecondFile)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
