#pragma once

#include <Platform/Core/Error.hpp>

#include <cstdint>
#include <string>

namespace CapabilityFront {

/// Why a read-only open of the folder index failed.
class FolderIndexReadError : public Platform::Core::Error {
public:
    enum class Kind { cannotOpen, missing, keyRejected, schemaTooOld };

    [[nodiscard]] static FolderIndexReadError cannotOpen(std::int32_t code) { return {Kind::cannotOpen, code}; }
    [[nodiscard]] static FolderIndexReadError missing() { return {Kind::missing, 0}; }
    [[nodiscard]] static FolderIndexReadError keyRejected() { return {Kind::keyRejected, 0}; }
    [[nodiscard]] static FolderIndexReadError schemaTooOld() { return {Kind::schemaTooOld, 0}; }

    [[nodiscard]] Kind kind() const noexcept { return kind_; }
    /// SQLite's result code of `cannotOpen`; 0 for the other cases.
    [[nodiscard]] std::int32_t code() const noexcept { return code_; }

    /// The case name: "cannotOpen(code: 14)", "missing", "keyRejected", "schemaTooOld".
    [[nodiscard]] std::string description() const override;

    friend bool operator==(const FolderIndexReadError& a, const FolderIndexReadError& b) {
        return a.kind_ == b.kind_ && a.code_ == b.code_;
    }

private:
    FolderIndexReadError(Kind kind, std::int32_t code) : kind_(kind), code_(code) {}

    Kind kind_;
    std::int32_t code_;
};

} // namespace CapabilityFront
