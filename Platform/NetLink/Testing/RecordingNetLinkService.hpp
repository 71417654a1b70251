#pragma once

#include <Platform/NetLink/NetLinkService.hpp>

#include <deque>
#include <exception>
#include <mutex>
#include <variant>
#include <vector>

namespace Platform::NetLink::Testing {

/// A request service for tests: records every request with the header fields its configurator set, and answers
/// scripted results in order. A scripted response goes through the default validator, so statuses outside 200 to
/// 299 throw `NetLinkServiceError` as the real service does; its body reaches the data callback in the scripted
/// chunks.
class RecordingNetLinkService final : public NetLinkServiceType {
public:
    struct ScriptedResponse {
        std::int64_t statusCode = 200;
        std::vector<std::string> chunks;
    };
    using Answer = std::variant<ScriptedResponse, Platform::Foundation::URL, std::exception_ptr>;

    struct Call {
        enum class Kind { data, download };
        Kind kind;
        NetLinkRequest request;
        Platform::HTTP::URLRequest outgoing; // after the configurator ran
        bool hadDataCallback = false;
    };

    void enqueue(Answer answer);

    using NetLinkServiceType::data;
    [[nodiscard]] NetLinkResponse data(const NetLinkRequest& request, const RequestConfigurator& config,
                                       const DataReceiver& onDidReceiveData) override;
    /// Answers a scripted URL or error; a scripted response with a refused status throws `NetLinkServiceError`, and
    /// any other scripted response is a misuse of the fake.
    [[nodiscard]] Platform::Foundation::URL download(const NetLinkRequest& request,
                                                     const RequestConfigurator& config) override;

    [[nodiscard]] std::vector<Call> calls() const;

private:
    Answer next(Call call);

    mutable std::mutex mutex_;
    std::deque<Answer> answers_; // guarded by mutex_
    std::vector<Call> calls_;    // guarded by mutex_
};

} // namespace Platform::NetLink::Testing
