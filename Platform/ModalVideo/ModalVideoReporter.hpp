/*
 * Declares the reporter that hands events to a callback given at construction and remembers
 * between calls whether a stop was reported.
 */
#pragma once

#include <Platform/ModalVideo/ModalVideoReporterType.hpp>

#include <functional>

namespace Platform::ModalVideo {

class ModalVideoReporter final : public ModalVideoReporterType {
public:
    using Report = std::function<void(const ModalVideoEvent&)>;

    explicit ModalVideoReporter(Report report);

    std::optional<ModalVideoEvent> handleMessage(const Foundation::JSONValue& message) override;
    void videoClosed(const std::optional<ModalVideoState>& state) override;

private:
    // Called without an emptiness check, so it must hold a function.
    Report report_;
    bool stopReported_ = false;
};

} // namespace Platform::ModalVideo
