#pragma once

#include <Platform/Publishers/AnyPublisher.hpp>

#include <functional>
#include <string>

namespace Platform::ScanTasks {

/// A module's scanner as the host's module controller runs it.
class ModuleScannerType {
public:
    /// What a started scan shows while it runs.
    struct ScanPublishers {
        Publishers::AnyPublisher<std::string, Publishers::Never> title;
        Publishers::AnyPublisher<std::string, Publishers::Never> subtitle;
        /// 0 to 1.
        Publishers::AnyPublisher<float, Publishers::Never> progress;
    };

    virtual ~ModuleScannerType() = default;
    /// Starts one scan; `completion` is called when its results are ready.
    virtual ScanPublishers startScan(std::function<void()> completion) = 0;
    virtual void stopScan() = 0;
    virtual void pauseScan() = 0;
    virtual void resumeScan() = 0;
};

} // namespace Platform::ScanTasks
