/*
 * Plays back queued answers, one per call, and records what was asked. Both request methods run
 * the configurator, hand the call to `next` and act on the type of answer that comes back. The
 * queue and the call list share one mutex, while configurators and data callbacks run outside it.
 */
#include <Platform/NetLink/Testing/RecordingNetLinkService.hpp>

#include <stdexcept>

namespace Platform::NetLink::Testing {

namespace {

// Adds no default headers and leaves the body of an empty POST unset, unlike the real service, so
// the headers recorded are those the configurator set.
Platform::HTTP::URLRequest configured(const NetLinkRequest& request, const RequestConfigurator& config) {
    Platform::HTTP::URLRequest outgoing;
    outgoing.url = request.url;
    outgoing.method = request.method == NetLinkRequest::Method::post ? "POST" : "GET";
    outgoing.body = request.body;
    if (config) {
        config(outgoing);
    }
    return outgoing;
}

} // namespace

void RecordingNetLinkService::enqueue(Answer answer) {
    std::lock_guard lock(mutex_);
    answers_.push_back(std::move(answer));
}

std::vector<RecordingNetLinkService::Call> RecordingNetLinkService::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

RecordingNetLinkService::Answer RecordingNetLinkService::next(Call call) {
    std::lock_guard lock(mutex_);
    // Recorded before the queue is checked, so a call with no answer left still shows up in
    // `calls()`. The message below reads the URL from the stored copy because `call` has been
    // moved from.
    calls_.push_back(std::move(call));
    if (answers_.empty()) {
        throw std::logic_error("RecordingNetLinkService: no answer scripted for " + calls_.back().request.url);
    }
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
}

NetLinkResponse RecordingNetLinkService::data(const NetLinkRequest& request, const RequestConfigurator& config,
                                              const DataReceiver& onDidReceiveData) {
    Answer answer = next({Call::Kind::data, request, configured(request, config), bool(onDidReceiveData)});
    if (auto* error = std::get_if<std::exception_ptr>(&answer)) {
        std::rethrow_exception(*error);
    }
    auto* scripted = std::get_if<ScriptedResponse>(&answer);
    if (!scripted) {
        throw std::logic_error("RecordingNetLinkService: a URL scripted for a data request");
    }
    NetLinkResponse response{scripted->statusCode, {}};
    for (const auto& chunk : scripted->chunks) {
        if (onDidReceiveData) {
            onDidReceiveData(chunk);
        }
        response.body += chunk;
    }
    // Runs after the chunks are delivered, as in the real service, so the callback sees the body
    // of a refused status too.
    URLSessionNetLinkService::defaultValidator(response);
    return response;
}

Platform::Foundation::URL RecordingNetLinkService::download(const NetLinkRequest& request,
                                                            const RequestConfigurator& config) {
    Answer answer = next({Call::Kind::download, request, configured(request, config), false});
    if (auto* error = std::get_if<std::exception_ptr>(&answer)) {
        std::rethrow_exception(*error);
    }
    if (auto* scripted = std::get_if<ScriptedResponse>(&answer)) {
        // Only the status is passed on, so a refused download throws without a body, whatever
        // chunks were scripted.
        URLSessionNetLinkService::defaultValidator({scripted->statusCode, {}});
        throw std::logic_error("RecordingNetLinkService: an accepted response scripted for a download");
    }
    return std::get<Platform::Foundation::URL>(answer);
}

} // namespace Platform::NetLink::Testing
