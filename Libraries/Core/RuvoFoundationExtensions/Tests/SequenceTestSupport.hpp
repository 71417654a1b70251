#pragma once

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Core/Error.hpp>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace RuvoFoundationExtensions::Testing {

struct Boom : Platform::Core::Error {
    std::string description() const override { return "boom"; }
};

inline void waitForCancellation() {
    static const Platform::Concurrency::ManualClock frozen;
    frozen.sleepFor(Platform::Concurrency::Duration::seconds(std::int64_t(3600)));
}

/// A sequence of fixed elements that counts how many were read, then ends, fails, or waits.
struct ScriptedSequence {
    enum class After { end, fail, waitForCancellation, deliverAfterCancellation };

    std::vector<int> elements;
    After after = After::end;
    std::shared_ptr<std::atomic<int>> reads = std::make_shared<std::atomic<int>>(0);

    struct Iterator {
        const ScriptedSequence* sequence;
        std::size_t position = 0;

        std::optional<int> next() {
            if (position < sequence->elements.size()) {
                ++*sequence->reads;
                return sequence->elements[position++];
            }
            switch (sequence->after) {
            case After::end:
                return std::nullopt;
            case After::fail:
                throw Boom();
            case After::waitForCancellation:
                try {
                    Testing::waitForCancellation();
                } catch (...) {
                }
                return std::nullopt; // ends on cancellation, as streams do
            case After::deliverAfterCancellation:
                try {
                    Testing::waitForCancellation();
                } catch (...) {
                }
                return -1; // an element that still arrives after cancellation
            }
            return std::nullopt;
        }
    };

    Iterator makeIterator() const { return Iterator{this}; }
};

} // namespace RuvoFoundationExtensions::Testing
