/*
 * Blocks the given signals in the calling thread, turns them into input on a non-blocking
 * signalfd, and when destroyed closes that descriptor before it puts the earlier mask back, if
 * asked to.
 */
#include <SparrowickDemoHost/EndingSignals.hpp>

#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace SparrowickDemoHost {

EndingSignals::EndingSignals(std::initializer_list<int> signals, bool restoresMask) : restoresMask_(restoresMask) {
    sigemptyset(&signals_);
    for (const int signal : signals) {
        sigaddset(&signals_, signal);
    }
    ::pthread_sigmask(SIG_BLOCK, &signals_, &previous_);
    // Comes after the block: an unblocked signal would act by its disposition instead of waiting
    // for this descriptor.
    descriptor_ = ::signalfd(-1, &signals_, SFD_CLOEXEC | SFD_NONBLOCK);
}

EndingSignals::~EndingSignals() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
    if (restoresMask_) {
        ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
}

int EndingSignals::take() const {
    signalfd_siginfo info{};
    // With no signal pending the read fails with EAGAIN, which gives 0.
    return ::read(descriptor_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)
               ? static_cast<int>(info.ssi_signo)
               : 0;
}

} // namespace SparrowickDemoHost
