/*
 * Recognizes English speech with pocketsphinx, on one thread per task. `makeRecognizer` checks the
 * locale and the model files; a recognizer keeps a pool of decoders, and `recognitionTask` starts
 * a `Decoding` that reads its request, borrows a decoder and reports through the handler on that
 * same thread. The task handle steers it through flags guarded by a mutex, with a condition
 * variable to end a wait for audio. Buffered audio is decoded as it arrives, a file in fixed
 * chunks, and both share `process` for partial results.
 */
#include <Platform/Speech/DecoderInputConverter.hpp>
#include <Platform/Speech/SpeechService.hpp>
#include <Platform/Speech/WAVFile.hpp>

#include <pocketsphinx.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Platform::Speech {

namespace {

namespace fs = std::filesystem;

// Null when there is no hypothesis. The text belongs to the decoder, so callers copy it before the
// decoder is used again.
const char* bestHypothesis(ps_decoder_t* decoder) {
    int32 score = 0;
    return ps_get_hyp(decoder, &score);
}

struct ModelFiles {
    fs::path acousticModel;
    fs::path languageModel;
    fs::path dictionary;

    explicit ModelFiles(const fs::path& folder)
        : acousticModel(folder / "en-us"), languageModel(folder / "en-us.lm.bin"),
          dictionary(folder / "cmudict-en-us.dict") {}

    [[nodiscard]] bool present() const {
        // The error overloads turn a missing or unreadable path into false instead of an
        // exception.
        std::error_code error;
        return fs::is_directory(acousticModel, error) && fs::is_regular_file(languageModel, error) &&
               fs::is_regular_file(dictionary, error);
    }
};

/// Loaded decoders kept for later tasks: loading the model takes about half a second, a task must not wait for it
/// twice. A decoder serves one task at a time.
class DecoderPool {
public:
    // Holding the pool keeps it alive until each borrowed decoder is back, even if the recognizer
    // is gone. unique_ptr does not call this for null, so a failed load never enters the idle
    // list.
    struct Release {
        std::shared_ptr<DecoderPool> pool;
        void operator()(ps_decoder_t* decoder) const { pool->giveBack(decoder); }
    };
    using Lease = std::unique_ptr<ps_decoder_t, Release>;

    explicit DecoderPool(ModelFiles files) : files_(std::move(files)) {}
    ~DecoderPool() {
        for (ps_decoder_t* decoder : idle_) {
            ps_free(decoder);
        }
    }

    /// A decoder of its own for the caller; none when the model cannot be loaded.
    static Lease acquire(const std::shared_ptr<DecoderPool>& pool) {
        {
            // The lock ends before the model is loaded, so a slow load does not hold up other
            // tasks; two tasks that start together on an empty pool each load a decoder.
            std::lock_guard lock(pool->mutex_);
            if (!pool->idle_.empty()) {
                ps_decoder_t* decoder = pool->idle_.back();
                pool->idle_.pop_back();
                return Lease(decoder, Release{pool});
            }
        }
        const std::string hmm = pool->files_.acousticModel.string();
        const std::string lm = pool->files_.languageModel.string();
        const std::string dict = pool->files_.dictionary.string();
        cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.c_str(), "-lm", lm.c_str(), "-dict",
                                       dict.c_str(), "-logfn", "/dev/null", nullptr);
        if (!config) {
            return Lease(nullptr, Release{pool});
        }
        ps_decoder_t* decoder = ps_init(config);
        // The decoder keeps its own reference to the configuration.
        cmd_ln_free_r(config);
        return Lease(decoder, Release{pool});
    }

private:
    void giveBack(ps_decoder_t* decoder) {
        std::lock_guard lock(mutex_);
        // Not freed here, so the pool grows to the largest number of decoders in use at once.
        idle_.push_back(decoder);
    }

    ModelFiles files_;
    std::mutex mutex_;
    std::vector<ps_decoder_t*> idle_; // guarded by mutex_
};

/// The state a decoding thread shares with its task handle.
class Decoding : public std::enable_shared_from_this<Decoding> {
public:
    Decoding(std::shared_ptr<DecoderPool> pool, std::shared_ptr<RecognitionRequest> request, ResultHandler handler)
        : pool_(std::move(pool)), request_(std::move(request)), handler_(std::move(handler)) {}

    void cancel() {
        {
            std::lock_guard lock(mutex_);
            cancelled_ = true;
        }
        changed_.notify_all();
    }

    void finish() {
        {
            std::lock_guard lock(mutex_);
            finishing_ = true;
        }
        changed_.notify_all();
    }

    void run() {
        // A request that is not a buffer request is cast to a file request below without another
        // check, so these must remain the two kinds.
        auto* buffers = dynamic_cast<BufferRecognitionRequest*>(request_.get());
        if (buffers) {
            // Weak, since this object owns the request: a strong capture would make the two keep
            // each other alive while the request holds the callback.
            buffers->setWake([weak = weak_from_this()] {
                if (auto self = weak.lock()) {
                    self->wake();
                }
            });
        }
        std::vector<std::int16_t> fileSamples;
        if (!buffers) {
            // Read before loading the model, so that a bad file fails at once.
            try {
                const auto& path = static_cast<const FileRecognitionRequest&>(*request_).path();
                DecoderInputConverter().convert(readWAVFile(path), fileSamples);
            } catch (const WAVFormatError& error) {
                deliver(std::nullopt, RecognitionError{error.description()});
                return;
            }
        }
        auto decoder = DecoderPool::acquire(pool_);
        if (!decoder) {
            deliver(std::nullopt, RecognitionError{"The speech model could not be loaded."});
        } else if (ps_start_utt(decoder.get()) < 0) {
            deliver(std::nullopt, RecognitionError{"The recognition could not start."});
        } else {
            // False means cancelled or an error already reported, so no final result follows.
            const bool decoded =
                buffers ? decodeBuffers(decoder.get(), *buffers) : decodeFile(decoder.get(), fileSamples);
            // Ended in either case, so that the decoder goes back to the pool ready for another
            // `ps_start_utt`.
            const char* hypothesis = ps_end_utt(decoder.get()) < 0 ? nullptr : bestHypothesis(decoder.get());
            if (decoded) {
                deliver(RecognitionResult{hypothesis ? hypothesis : "", true}, std::nullopt);
            }
        }
        if (buffers) {
            buffers->setWake(nullptr);
        }
    }

private:
    bool isCancelled() {
        std::lock_guard lock(mutex_);
        return cancelled_;
    }

    void wake() {
        {
            std::lock_guard lock(mutex_);
            audioWaiting_ = true;
        }
        changed_.notify_all();
    }

    void deliver(std::optional<RecognitionResult> result, std::optional<RecognitionError> error) {
        // The lock is released before the handler runs, so the handler may call `cancel` or
        // `finish` itself.
        if (!isCancelled()) {
            handler_(std::move(result), std::move(error));
        }
    }

    /// Feeds `samples` and reports a changed hypothesis. False when cancelled or when decoding failed (reported).
    bool process(ps_decoder_t* decoder, const std::int16_t* samples, std::size_t count) {
        if (isCancelled()) {
            return false;
        }
        if (ps_process_raw(decoder, samples, count, FALSE, FALSE) < 0) {
            deliver(std::nullopt, RecognitionError{"The audio could not be decoded."});
            return false;
        }
        if (request_->shouldReportPartialResults()) {
            const char* hypothesis = bestHypothesis(decoder);
            // Hypotheses "go", "go", "go left" in turn give two reports: the repeat is skipped, as
            // are null and empty ones.
            if (hypothesis && *hypothesis && lastHypothesis_ != hypothesis) {
                lastHypothesis_ = hypothesis;
                deliver(RecognitionResult{lastHypothesis_, false}, std::nullopt);
            }
        }
        return true;
    }

    bool decodeFile(ps_decoder_t* decoder, const std::vector<std::int16_t>& samples) {
        // A tenth of a second at a time, so that partial results come as a listener would hear them.
        constexpr std::size_t chunk = 1600;
        for (std::size_t at = 0; at < samples.size(); at += chunk) {
            // The last piece may be shorter: 4000 samples go in as 1600, 1600 and 800.
            if (!process(decoder, samples.data() + at, std::min(chunk, samples.size() - at))) {
                return false;
            }
        }
        return !isCancelled();
    }

    bool decodeBuffers(ps_decoder_t* decoder, BufferRecognitionRequest& request) {
        // One converter for the whole request, so interpolation carries over from buffer to
        // buffer.
        DecoderInputConverter converter;
        std::vector<AudioPCMBuffer> taken;
        std::vector<std::int16_t> samples;
        while (true) {
            bool finishing = false;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return cancelled_ || finishing_ || audioWaiting_; });
                if (cancelled_) {
                    return false;
                }
                // Cleared before `take`: audio that comes in later sets it again and brings
                // another pass. Clearing it afterwards could wipe out that signal and leave the
                // audio unread.
                audioWaiting_ = false;
                // Read before `take`, so audio queued before `finish` is still decoded in this
                // last pass.
                finishing = finishing_;
            }
            taken.clear();
            const bool ended = request.take(taken);
            // Buffer by buffer, so that a cancel stops a long backlog soon.
            for (const AudioPCMBuffer& buffer : taken) {
                samples.clear();
                converter.convert(buffer, samples);
                // A short buffer can give no samples: at 48 kHz the output takes one input frame
                // in three.
                if (!samples.empty() && !process(decoder, samples.data(), samples.size())) {
                    return false;
                }
            }
            if (ended || finishing) {
                return !isCancelled();
            }
        }
    }

    std::shared_ptr<DecoderPool> pool_;
    std::shared_ptr<RecognitionRequest> request_;
    ResultHandler handler_;
    std::string lastHypothesis_; // only the decoding thread touches it
    std::mutex mutex_;
    std::condition_variable changed_;
    bool cancelled_ = false;   // guarded by mutex_
    bool finishing_ = false;   // guarded by mutex_
    bool audioWaiting_ = true; // guarded by mutex_; the first pass takes what came before the wake
};

class LocalRecognitionTask final : public RecognitionTask {
public:
    // `decoding_` is declared before `thread_`, so it is set when the thread's lambda copies it.
    // The copy keeps the decoding alive if the handle goes first.
    explicit LocalRecognitionTask(std::shared_ptr<Decoding> decoding)
        : decoding_(std::move(decoding)), thread_([decoding = decoding_] { decoding->run(); }) {}

    ~LocalRecognitionTask() override {
        // Without this the join could wait forever for audio that never comes.
        decoding_->cancel();
        // The handler may drop the last reference on the decoding thread itself; that thread holds what it uses.
        if (thread_.get_id() == std::this_thread::get_id()) {
            thread_.detach();
        } else {
            // After the join the handler is no longer called; the wait lasts until the step in
            // progress, such as a model load, is over.
            thread_.join();
        }
    }

    void cancel() override { decoding_->cancel(); }
    void finish() override { decoding_->finish(); }

private:
    std::shared_ptr<Decoding> decoding_;
    std::thread thread_;
};

class LocalRecognizer final : public Recognizer {
public:
    // `files_` copies the parameter before `pool_` moves from it; this rests on the order in which
    // the members are declared.
    LocalRecognizer(Foundation::Locale locale, ModelFiles files)
        : locale_(std::move(locale)), files_(files), pool_(std::make_shared<DecoderPool>(std::move(files))) {}

    [[nodiscard]] const Foundation::Locale& locale() const override { return locale_; }
    [[nodiscard]] bool isAvailable() const override { return files_.present(); }

    [[nodiscard]] std::shared_ptr<RecognitionTask> recognitionTask(std::shared_ptr<RecognitionRequest> request,
                                                                   ResultHandler handler) override {
        // The thread is already started when this returns, so the handler may be called before the
        // caller has the task.
        return std::make_shared<LocalRecognitionTask>(
            std::make_shared<Decoding>(pool_, std::move(request), std::move(handler)));
    }

private:
    Foundation::Locale locale_;
    ModelFiles files_;
    std::shared_ptr<DecoderPool> pool_;
};

} // namespace

std::shared_ptr<SpeechService> SpeechService::system() {
    static const std::shared_ptr<SpeechService> service = std::make_shared<LocalSpeechService>();
    return service;
}

fs::path LocalSpeechService::defaultModelFolder() {
    return "/usr/share/pocketsphinx/model/en-us";
}

LocalSpeechService::LocalSpeechService(fs::path modelFolder) : modelFolder_(std::move(modelFolder)) {}

bool LocalSpeechService::isModelInstalled() const {
    return ModelFiles(modelFolder_).present();
}

std::shared_ptr<Recognizer> LocalSpeechService::makeRecognizer(const Foundation::Locale& locale) {
    const auto& language = locale.languageCode();
    // A locale without a language code is accepted, and the region is not looked at: British
    // English passes, French gives null.
    if ((language && *language != "en") || !isModelInstalled()) {
        return nullptr;
    }
    // The model is loaded by the first task, not here.
    return std::make_shared<LocalRecognizer>(locale, ModelFiles(modelFolder_));
}

std::vector<Foundation::Locale> LocalSpeechService::supportedLocales() const {
    if (!isModelInstalled()) {
        return {};
    }
    return {Foundation::Locale("en_US")};
}

} // namespace Platform::Speech
