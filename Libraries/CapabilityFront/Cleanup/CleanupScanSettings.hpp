#pragma once

#include <Platform/Foundation/Hasher.hpp>

#include <cstddef>
#include <functional>
#include <optional>

namespace CapabilityFront {

/// How the engine is to run one scan; nothing here interprets the flags beyond the presets.
struct CleanupScanSettings {
    /// The way the engine starts the scan: as the `today` preset does, or as the host's module starts its own.
    enum class Start { todays, asTheModule };

    Start start = Start::asTheModule;
    /// Absent: the engine's default.
    std::optional<bool> selectsAIJunkFiles{};
    /// Honours the user's scanning settings and ignore lists; what they left out is reported as skipped.
    bool obeysScanningSettings = false;
    /// Corrects the names of apps asked for to names the engine knows.
    bool correctsNames = false;
    /// The result starts with nothing ticked, so the caller ticks by a selection change.
    bool startsWithNothingTicked = false;
    /// The module's categories are scanned as one tree.
    bool scansTheModulesOneTree = false;

    [[nodiscard]] static const CleanupScanSettings& today();
    /// "scan_cleanup".
    [[nodiscard]] static const CleanupScanSettings& cleanupModule();
    /// "scan_applications".
    [[nodiscard]] static const CleanupScanSettings& applicationsModule();
    /// "scan_performance".
    [[nodiscard]] static const CleanupScanSettings& performanceModule();
    /// "scan_heap_view".
    [[nodiscard]] static const CleanupScanSettings& heapViewModule();

    friend bool operator==(const CleanupScanSettings&, const CleanupScanSettings&) = default;
};

} // namespace CapabilityFront

template <> struct std::hash<CapabilityFront::CleanupScanSettings> {
    std::size_t operator()(const CapabilityFront::CleanupScanSettings& settings) const {
        return Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact>()
            .combine(settings.start)
            .combine(settings.selectsAIJunkFiles)
            .combine(settings.obeysScanningSettings)
            .combine(settings.correctsNames)
            .combine(settings.startsWithNothingTicked)
            .combine(settings.scansTheModulesOneTree)
            .finalize();
    }
};
