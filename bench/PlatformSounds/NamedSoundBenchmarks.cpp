#include <Platform/OSLog/LogSink.hpp>
#include <Platform/Sounds/NamedSound.hpp>

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>

namespace {

using namespace Platform;

class SilentSink final : public OSLog::LogSink {
public:
    bool isEnabled(std::string_view, std::string_view, OSLog::LogType) const override { return false; }
    void write(const OSLog::LogEntry&) override {}
};

/// Answers at once, or holds every call while closed, as a hanging sound server would.
class Backend final : public Sounds::EventSoundBackend {
public:
    explicit Backend(bool hangs) : open_(!hangs) {}
    std::expected<void, std::string> play(std::string_view) override {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [&] { return open_; });
        return {};
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_;
};

/// What a caller on the main thread pays for one cue, with the backend answering and with it hanging.
void BM_Play(benchmark::State& state) {
    unsetenv("RUVO_SOUNDS");
    const bool hangs = state.range(0) != 0;
    auto backend = std::make_shared<Backend>(hangs);
    Sounds::NamedSound player(backend, std::make_shared<SilentSink>());
    for (auto _ : state) {
        player.play("VoiceInputStart");
    }
    backend->open();
    player.waitUntilIdle();
}
BENCHMARK(BM_Play)->ArgName("hangs")->Arg(0)->Arg(1)->Iterations(20000);

} // namespace
