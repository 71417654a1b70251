/*
 * Wraps a real ModalVideoReporter and records around it, so the reporting rules are the production
 * ones. Each input is stored first and then forwarded; events come back through the inner
 * callback, which stores them and passes them on to the optional outer callback.
 */
#pragma once

#include <Platform/Foundation/JSONValue.hpp>
#include <Platform/ModalVideo/ModalVideoReporter.hpp>

#include <vector>

namespace Platform::ModalVideo::Testing {

/// A reporter that keeps every message and closing state it was handed and every event it reported.
class RecordingModalVideoReporter final : public ModalVideoReporterType {
public:
    explicit RecordingModalVideoReporter(ModalVideoReporter::Report report = {})
        : inner_([this, report = std::move(report)](const ModalVideoEvent& event) {
              reported.push_back(event);
              if (report) {
                  report(event);
              }
          }) {}
    // The inner callback holds this object's address, so a copy would record into the original.
    // Declaring these also rules out moves.
    RecordingModalVideoReporter(const RecordingModalVideoReporter&) = delete;
    RecordingModalVideoReporter& operator=(const RecordingModalVideoReporter&) = delete;

    std::optional<ModalVideoEvent> handleMessage(const Foundation::JSONValue& message) override {
        messages.push_back(message);
        return inner_.handleMessage(message);
    }
    void videoClosed(const std::optional<ModalVideoState>& state) override {
        closedStates.push_back(state);
        inner_.videoClosed(state);
    }

    std::vector<Foundation::JSONValue> messages;
    std::vector<std::optional<ModalVideoState>> closedStates;
    std::vector<ModalVideoEvent> reported;

private:
    ModalVideoReporter inner_;
};

} // namespace Platform::ModalVideo::Testing
