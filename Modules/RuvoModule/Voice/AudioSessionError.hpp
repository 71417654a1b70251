/*
 * A value for start failures, made afresh through notPrepared() because the constructor is
 * private. Equality and the hash both go by the case alone, so equal errors hash alike.
 */
#pragma once

#include <Platform/Core/Error.hpp>

#include <string>

namespace RuvoModule {

/// Why an audio session cannot start.
class AudioSessionError final : public Platform::Core::Error {
public:
    enum class Case { notPrepared };

    [[nodiscard]] static AudioSessionError notPrepared() { return AudioSessionError(Case::notPrepared); }

    [[nodiscard]] Case errorCase() const { return case_; }
    // The text is fixed and does not look at case_, so a further case would need a choice here.
    [[nodiscard]] std::string errorDescription() const {
        return "The audio session was started before prepare() created its engine.";
    }
    [[nodiscard]] std::string description() const override { return errorDescription(); }

    friend bool operator==(const AudioSessionError& a, const AudioSessionError& b) { return a.case_ == b.case_; }

private:
    explicit AudioSessionError(Case errorCase) : case_(errorCase) {}

    Case case_;
};

} // namespace RuvoModule

template <> struct std::hash<RuvoModule::AudioSessionError> {
    std::size_t operator()(const RuvoModule::AudioSessionError& error) const noexcept {
        return std::hash<int>()(static_cast<int>(error.errorCase()));
    }
};
