#pragma once

#include <RuvoUIExtensions/Streams/AsyncSequenceConsumer.hpp>

#include <QObject>

#include <memory>
#include <utility>

class QEvent;
class QWidget;

namespace RuvoUIExtensions {

/// Drives a consumer from a widget's visibility: it appears when the widget is shown (at once when it already is)
/// and disappears when the widget is hidden or destroyed. A child of the widget, which owns it.
class AppearanceHook final : public QObject {
public:
    AppearanceHook(QWidget& widget, std::unique_ptr<AsyncSequenceConsuming> consumer);
    ~AppearanceHook() override;
    AppearanceHook(const AppearanceHook&) = delete;
    AppearanceHook& operator=(const AppearanceHook&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& widget_;
    std::unique_ptr<AsyncSequenceConsuming> consumer_;
};

/// Runs `action` on the main thread for every element of `sequence` while `widget` is shown, each showing with a
/// new iterator. The answer, owned by the widget, takes a new sequence or action for the next showing.
template <AsyncSequence Sequence>
AsyncSequenceConsumer<Sequence>& onReceiveAsync(QWidget& widget, Sequence sequence,
                                                typename AsyncSequenceConsumer<Sequence>::Action action) {
    auto consumer = std::make_unique<AsyncSequenceConsumer<Sequence>>(std::move(sequence), std::move(action));
    auto& installed = *consumer;
    new AppearanceHook(widget, std::move(consumer)); // the widget owns it
    return installed;
}

} // namespace RuvoUIExtensions
