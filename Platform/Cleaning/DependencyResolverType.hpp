#pragma once

namespace Platform::Cleaning {

/// Something a cleaning run resolves before its tasks run (another module's cleanup it waits for, for example).
/// The processors hold the resolvers they are given.
class DependencyResolverType {
public:
    virtual ~DependencyResolverType() = default;
};

} // namespace Platform::Cleaning
