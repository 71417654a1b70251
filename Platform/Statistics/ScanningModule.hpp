#pragma once

#include <Platform/Foundation/Hasher.hpp>

#include <cstddef>
#include <functional>
#include <string>

namespace Platform::Statistics {

/// A scanning module whose statistics are kept: a tool-bench module, named by its flow's raw identifier.
class ScanningModule {
public:
    enum class Kind { toolbox };

    [[nodiscard]] static ScanningModule toolbox(std::string flowIdentifier) {
        return ScanningModule(Kind::toolbox, std::move(flowIdentifier));
    }

    [[nodiscard]] Kind kind() const { return kind_; }
    /// The payload of `toolbox`: the flow's raw identifier ("email-cleanup").
    [[nodiscard]] const std::string& rawValue() const { return rawValue_; }
    /// "toolbox(email-cleanup)".
    [[nodiscard]] std::string description() const { return "toolbox(" + rawValue_ + ")"; }

    friend bool operator==(const ScanningModule&, const ScanningModule&) = default;

private:
    ScanningModule(Kind kind, std::string rawValue) : kind_(kind), rawValue_(std::move(rawValue)) {}

    Kind kind_;
    std::string rawValue_;
};

} // namespace Platform::Statistics

template <> struct std::hash<Platform::Statistics::ScanningModule> {
    std::size_t operator()(const Platform::Statistics::ScanningModule& module) const {
        Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact> hasher;
        return hasher.combine(module.kind()).combine(module.rawValue()).finalize();
    }
};
