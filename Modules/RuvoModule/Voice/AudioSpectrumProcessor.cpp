/*
 * Turns the first samples of a buffer into one display level per frequency band. The constructor
 * prepares what depends on the settings alone: the window, the bin range of each band and the FFT
 * state. levels() then windows channel 0, transforms it and averages the power of each band on a
 * decibel scale. Without an FFT state, as for a length that is not a power of two, the levels stay
 * zero.
 */
#include <RuvoModule/Voice/AudioSpectrumProcessor.hpp>

#include <kiss_fft.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace RuvoModule {

namespace {

/// The Hann window scaled to a mean square of 1 (the unscaled 0.5 × (1 − cos) form reads about 4.3 dB low).
std::vector<float> normalisedHannWindow(int length) {
    std::vector<float> window(static_cast<std::size_t>(std::max(length, 0)));
    for (std::size_t k = 0; k < window.size(); ++k) {
        // Dividing by length and not by length - 1 gives the periodic form: the window starts at 0
        // and its next 0 falls just past the end.
        const double phase = 2 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(length);
        window[k] = static_cast<float>(0.8165 * (1 - std::cos(phase)));
    }
    return window;
}

bool isPowerOfTwo(int value) {
    return value > 0 && (value & (value - 1)) == 0;
}

} // namespace

void AudioSpectrumProcessor::FFTSetupDeleter::operator()(kiss_fft_state* setup) const {
    kiss_fft_free(setup);
}

AudioSpectrumProcessor::AudioSpectrumProcessor(int numberOfSpectra, float minFrequency, float maxFrequency,
                                               int bufferSize)
    : numberOfSpectra_(numberOfSpectra), minFrequency_(minFrequency), maxFrequency_(maxFrequency),
      bufferSize_(bufferSize), logMinFrequency_(std::log10(minFrequency)), logMaxFrequency_(std::log10(maxFrequency)),
      window_(normalisedHannWindow(bufferSize)) {
    const float low = logMinFrequency_;
    const float high = logMaxFrequency_;
    const auto count = static_cast<float>(numberOfSpectra);
    const auto points = static_cast<float>(bufferSize);
    for (int i = 0; i < numberOfSpectra; ++i) {
        const auto band = static_cast<float>(i);
        // Edges are evenly spaced in log10, and one band's upper edge is the next one's lower
        // edge. With the defaults, band 0 runs from 30 to about 76 Hz, which gives bins 0 to 1 (30
        // × 1024 / 48000 = 0.64, cut to 0), and band 5 ends at 8000 Hz, bin 170.
        const float lower = std::pow(10.0F, low + (high - low) * band / count);
        const float upper = std::pow(10.0F, low + (band + 1) * (high - low) / count);
        frequencyBins_.push_back(
            {static_cast<int>(lower * points / sampleRate), static_cast<int>(upper * points / sampleRate)});
    }
    if (isPowerOfTwo(bufferSize)) {
        fftSetup_.reset(kiss_fft_alloc(bufferSize, 0, nullptr, nullptr));
    }
}

AudioSpectrumProcessor::~AudioSpectrumProcessor() = default;

std::vector<float> AudioSpectrumProcessor::levels(const Platform::Speech::AudioPCMBuffer& buffer) const {
    std::vector<float> levels(static_cast<std::size_t>(std::max(numberOfSpectra_, 0)), 0.0F);
    const auto points = static_cast<std::size_t>(bufferSize_);
    const unsigned channels = buffer.channelCount();
    // The window and the FFT take exactly bufferSize_ frames; what a longer buffer holds beyond
    // them is ignored.
    if (channels == 0 || buffer.frameLength() < points || !fftSetup_) {
        return levels;
    }
    const auto& samples = buffer.samples();
    std::vector<kiss_fft_cpx> spectrum(points);
    for (std::size_t k = 0; k < points; ++k) {
        spectrum[k] = {samples[k * channels] * window_[k], 0.0F};
    }
    kiss_fft(fftSetup_.get(), spectrum.data(), spectrum.data());

    const std::size_t half = points / 2;
    const float scale = 2.0F / static_cast<float>(points);
    std::vector<float> magnitudes(half);
    // The samples are real, so the upper half of the spectrum mirrors the lower and can be left
    // out.
    for (std::size_t k = 0; k < half; ++k) {
        magnitudes[k] = (spectrum[k].r * spectrum[k].r + spectrum[k].i * spectrum[k].i) * scale;
    }
    for (std::size_t band = 0; band < frequencyBins_.size(); ++band) {
        const Bin& bin = frequencyBins_[band];
        const auto start = static_cast<std::size_t>(std::max(bin.start, 0));
        // A low band can start and end in the same bin; it still reads one magnitude.
        const auto width = static_cast<std::size_t>(std::max(bin.end - bin.start, 1));
        float sum = 0;
        std::size_t taken = 0;
        for (std::size_t k = start; k < start + width && k < half; ++k, ++taken) {
            sum += magnitudes[k] * magnitudes[k];
        }
        const float meanOfSquares = taken == 0 ? 0.0F : sum / static_cast<float>(taken);
        // The small addend keeps log10 away from 0: silence gives -60 dB, which becomes level 0. A
        // value of -30 dB gives (-30 + 50) / 40 = 0.5.
        const float decibels = 10.0F * std::log10(std::sqrt(meanOfSquares) + 0.000001F);
        levels[band] = decibels <= minDb ? 0.0F : (std::min(decibels, maxDb) - minDb) / (maxDb - minDb);
    }
    return levels;
}

} // namespace RuvoModule
