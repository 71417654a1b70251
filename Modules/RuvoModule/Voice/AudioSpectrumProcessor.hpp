#pragma once

#include <Platform/Speech/AudioPCMBuffer.hpp>

#include <cstddef>
#include <memory>
#include <vector>

struct kiss_fft_state;

namespace RuvoModule {

/// Loudness levels of a buffer in a few bands of a logarithmic frequency scale, for the equaliser. The input is
/// taken to run at 48 kHz whatever its real rate: the levels are for display only.
class AudioSpectrumProcessor {
public:
    /// The magnitudes from `start` (included) to `end` (excluded).
    struct Bin {
        int start = 0;
        int end = 0;
        friend bool operator==(const Bin&, const Bin&) = default;
    };

    static constexpr float sampleRate = 48000;
    static constexpr float maxDb = -10;
    static constexpr float minDb = -50;

    /// `bufferSize` is the FFT length, a power of two.
    AudioSpectrumProcessor(int numberOfSpectra = 6, float minFrequency = 30, float maxFrequency = 8000,
                           int bufferSize = 1024);
    ~AudioSpectrumProcessor();
    AudioSpectrumProcessor(const AudioSpectrumProcessor&) = delete;
    AudioSpectrumProcessor& operator=(const AudioSpectrumProcessor&) = delete;

    [[nodiscard]] int numberOfSpectra() const { return numberOfSpectra_; }
    [[nodiscard]] int bufferSize() const { return bufferSize_; }
    [[nodiscard]] const std::vector<Bin>& frequencyBins() const { return frequencyBins_; }

    /// One level in 0…1 per band; all zero for a buffer without samples or shorter than the FFT length. Reads
    /// channel 0 only.
    [[nodiscard]] std::vector<float> levels(const Platform::Speech::AudioPCMBuffer& buffer) const;

private:
    struct FFTSetupDeleter {
        void operator()(kiss_fft_state* setup) const;
    };

    int numberOfSpectra_;
    float minFrequency_;
    float maxFrequency_;
    int bufferSize_;
    float logMinFrequency_;
    float logMaxFrequency_;
    std::vector<Bin> frequencyBins_;
    std::vector<float> window_;
    std::unique_ptr<kiss_fft_state, FFTSetupDeleter> fftSetup_; // none when the FFT cannot be set up
};

} // namespace RuvoModule
