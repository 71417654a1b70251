#pragma once

#include <Platform/Archive/Unarchiver.hpp>

#include <mutex>
#include <optional>
#include <vector>

namespace Platform::Archive::Testing {

/// Records each unpack and answers at once: with `failure` when set, else with `result`, else with a folder named
/// "unpacked" inside the destination. Nothing is written to disk.
class RecordingUnarchiver final : public UnarchiverType {
public:
    struct Call {
        Foundation::URL archive;
        Foundation::URL destination;
    };

    [[nodiscard]] Publishers::AnyPublisher<UnarchiveProcessResult, UnarchiveProcessError>
    unpack(const Foundation::URL& archive, const Foundation::URL& destination) override;

    void setResult(UnarchiveProcessResult result);
    void setFailure(UnarchiveProcessError error);
    [[nodiscard]] std::vector<Call> calls() const;

private:
    mutable std::mutex mutex_;
    std::vector<Call> calls_;                   // guarded by mutex_
    std::optional<UnarchiveProcessResult> result_; // guarded by mutex_
    std::optional<UnarchiveProcessError> failure_; // guarded by mutex_
};

} // namespace Platform::Archive::Testing
