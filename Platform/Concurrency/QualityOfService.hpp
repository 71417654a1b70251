#pragma once

namespace Platform::Concurrency {

/// How urgent posted work is. Lower classes run on threads with a lower scheduling priority.
enum class QualityOfService {
    background,      // maintenance the user does not wait for
    utility,         // long work the user knows about
    standard,        // the default class
    userInitiated,   // work the user is waiting for
    userInteractive, // work that keeps the interface responsive
    unspecified,     // no class given: runs as `standard`
};

} // namespace Platform::Concurrency
