#include <Platform/Archive/Testing/RecordingUnarchiver.hpp>

#include <Platform/Publishers/Fail.hpp>
#include <Platform/Publishers/Just.hpp>

namespace Platform::Archive::Testing {

Publishers::AnyPublisher<UnarchiveProcessResult, UnarchiveProcessError>
RecordingUnarchiver::unpack(const Foundation::URL& archive, const Foundation::URL& destination) {
    std::optional<UnarchiveProcessResult> result;
    std::optional<UnarchiveProcessError> failure;
    {
        std::lock_guard lock(mutex_);
        calls_.push_back({archive, destination});
        result = result_;
        failure = failure_;
    }
    if (failure) {
        return Publishers::Fail<UnarchiveProcessResult, UnarchiveProcessError>(*failure);
    }
    if (!result) {
        result = UnarchiveProcessResult{Foundation::URL::fileURL(destination.filePath() / "unpacked", true)};
    }
    return Publishers::Just<UnarchiveProcessResult, UnarchiveProcessError>(*result);
}

void RecordingUnarchiver::setResult(UnarchiveProcessResult result) {
    std::lock_guard lock(mutex_);
    result_ = std::move(result);
    failure_.reset();
}

void RecordingUnarchiver::setFailure(UnarchiveProcessError error) {
    std::lock_guard lock(mutex_);
    failure_ = std::move(error);
}

std::vector<RecordingUnarchiver::Call> RecordingUnarchiver::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

} // namespace Platform::Archive::Testing
