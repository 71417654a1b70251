#pragma once

#include <QCoreApplication>

#include <chrono>
#include <thread>

namespace RuvoDesignKit {

/// Runs the main loop until `done` or about two seconds: focus requests and input tracking hand their elements over
/// from tasks of their own.
template <typename Done> bool processUntil(Done done) {
    for (int round = 0; round < 2000 && !done(); ++round) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

} // namespace RuvoDesignKit
