/*
 * Watches a top-level window through an event filter and treats a run of system resize events as
 * one live resize, which a single-shot timer closes. Hosts queue themselves with notifyAtEnd(),
 * and ended() empties that queue and posts each surviving host one layout request.
 */
#include <RuvoDesignKit/Markdown/Widgets/WindowLiveResizeTracker.hpp>

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace RuvoDesignKit {

WindowLiveResizeTracker& WindowLiveResizeTracker::of(QWidget& widget) {
    QWidget* window = widget.window();
    // Only direct children count, so the tracker of a dialog parented to this window is not
    // mistaken for the window's own.
    if (auto* existing = window->findChild<WindowLiveResizeTracker*>(QString(), Qt::FindDirectChildrenOnly)) {
        return *existing;
    }
    return *new WindowLiveResizeTracker(*window);
}

WindowLiveResizeTracker::WindowLiveResizeTracker(QWidget& window) : QObject(&window) {
    quiet_.setSingleShot(true);
    quiet_.setInterval(quietMilliseconds);
    connect(&quiet_, &QTimer::timeout, this, &WindowLiveResizeTracker::ended);
    window.installEventFilter(this);
}

void WindowLiveResizeTracker::notifyAtEnd(QWidget& host) {
    // A host that asks on every layout pass is still queued once and gets one request.
    if (std::ranges::none_of(hosts_, [&](const auto& each) { return each == &host; })) {
        hosts_.emplace_back(&host);
    }
}

bool WindowLiveResizeTracker::eventFilter(QObject* watched, QEvent* event) {
    // Only the window system's resizes: a program that resizes its window is not a person dragging its edge.
    if (watched == parent() && event->type() == QEvent::Resize && event->spontaneous()) {
        live_ = true;
        // Starting a running timer restarts it: resizes at 0 and 150 ms end the live state at
        // about 350 ms.
        quiet_.start();
    }
    return false;
}

void WindowLiveResizeTracker::ended() {
    live_ = false;
    auto hosts = std::move(hosts_);
    hosts_.clear();
    for (const auto& host : hosts) {
        // The QPointer is null if the host was destroyed while it waited.
        if (host) {
            QCoreApplication::postEvent(host, new QEvent(QEvent::LayoutRequest));
        }
    }
}

} // namespace RuvoDesignKit
