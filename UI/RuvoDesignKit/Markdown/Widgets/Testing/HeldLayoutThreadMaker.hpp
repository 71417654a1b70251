#pragma once

#include <RuvoDesignKit/Markdown/Widgets/MarkdownQtLayoutMaker.hpp>

#include <Platform/Concurrency/Cancellation.hpp>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace RuvoDesignKit::Testing {

/// The toolkit's maker, whose makes on the layout thread wait until `release()`, as a long text's layout takes its
/// time there; a cancelled make waits no longer.
class HeldLayoutThreadMaker final : public MarkdownLayoutMaker {
public:
    std::shared_ptr<MarkdownContentLayout> makeLayout(const std::string& content, const MarkdownStyle& style,
                                                      double width, bool isIdealProbe,
                                                      Platform::Views::ColorScheme scheme) override {
        while (QThread::currentThread() != QCoreApplication::instance()->thread() && !released_ &&
               !Platform::Concurrency::isCancelled()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return MarkdownQtLayoutMaker::shared()->makeLayout(content, style, width, isIdealProbe, scheme);
    }
    Platform::Concurrency::Executor* preparationExecutor() override {
        return MarkdownQtLayoutMaker::shared()->preparationExecutor();
    }
    void release() { released_ = true; }

private:
    std::atomic<bool> released_ = false;
};

/// Releases the maker when the test ends, whatever it asserted: the layout thread serves every test after it.
struct ReleasedAtEnd {
    ~ReleasedAtEnd() { maker->release(); }
    std::shared_ptr<HeldLayoutThreadMaker> maker;
};

} // namespace RuvoDesignKit::Testing
