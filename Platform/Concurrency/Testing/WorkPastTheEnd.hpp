#pragma once

#include <algorithm>
#include <atomic>
#include <latch>
#include <string>

/// For tests of a program's end: work that holds on until the exit handlers run and then reads a static they
/// destroy, as late work would. A program whose end waits for its work with a bound must end without its exit
/// handlers once the bound has passed, or this read is a use after free.
namespace Platform::Concurrency::Testing::WorkPastTheEnd {

inline std::atomic<bool> held = false;
inline std::latch exitHandlersRan{1};
inline std::latch lateReadDone{1};

/// Lets held work go on once the late text is destroyed, and waits for its read.
struct ReleasedAtExit {
    ~ReleasedAtExit() {
        if (held) {
            exitHandlersRan.count_down();
            lateReadDone.wait();
        }
    }
};

/// Members go in the reverse of their order: the text's buffer is freed before the held work is let go.
struct LateStatics {
    ReleasedAtExit releasedAtExit;
    const std::string text = std::string(256, 'x');
};

inline LateStatics late;

/// Marks the work as holding on: from now the exit handlers wait for its late read. Call it before the end can begin.
inline void holdOn() {
    held = true;
}

/// Waits until the exit handlers have begun, then reads the static; how many characters it read.
inline long readOnceTheExitHandlersBegin() {
    exitHandlersRan.wait();
    const auto read = std::count(late.text.begin(), late.text.end(), 'x');
    lateReadDone.count_down();
    return static_cast<long>(read);
}

} // namespace Platform::Concurrency::Testing::WorkPastTheEnd
