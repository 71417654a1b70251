/*
 * Carries a failure kind and, for one kind, the path it concerns. Errors are made through the
 * named factories, since the constructor is private, and that keeps the path empty for the stream
 * failures. Equality compares both parts, so two volume failures on different paths differ.
 */
#pragma once

#include <Platform/Core/Error.hpp>

#include <string>
#include <utility>

namespace CapabilityFront {

/// Failures of a journal reader.
class FSEventsJournalError : public Platform::Core::Error {
public:
    enum class Kind { volumeUUIDUnavailable, streamCreationFailed, streamSchedulingFailed, streamStartFailed };

    [[nodiscard]] static FSEventsJournalError volumeUUIDUnavailable(std::string path) {
        return {Kind::volumeUUIDUnavailable, std::move(path)};
    }
    [[nodiscard]] static FSEventsJournalError streamCreationFailed() { return {Kind::streamCreationFailed, {}}; }
    [[nodiscard]] static FSEventsJournalError streamSchedulingFailed() { return {Kind::streamSchedulingFailed, {}}; }
    [[nodiscard]] static FSEventsJournalError streamStartFailed() { return {Kind::streamStartFailed, {}}; }

    [[nodiscard]] Kind kind() const noexcept { return kind_; }
    /// The path asked for, for `volumeUUIDUnavailable`; empty otherwise.
    [[nodiscard]] const std::string& path() const noexcept { return path_; }
    // Defined in FileEventJournalReader.cpp; a new kind needs its own case there.
    [[nodiscard]] std::string description() const override;

    friend bool operator==(const FSEventsJournalError& a, const FSEventsJournalError& b) {
        return a.kind_ == b.kind_ && a.path_ == b.path_;
    }

private:
    // Not `explicit`, because the factories return brace lists, which could not use an explicit
    // constructor.
    FSEventsJournalError(Kind kind, std::string path) : kind_(kind), path_(std::move(path)) {}

    Kind kind_;
    std::string path_;
};

} // namespace CapabilityFront
