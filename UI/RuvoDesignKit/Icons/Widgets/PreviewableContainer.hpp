/*
 * Hosts a piece of UI for previews by building it once, during construction, around a binding to a
 * value kept in shared storage. The built widget sits in a padded frame of fixed size, which in
 * turn is centred in this widget, with or without the test background. The binding's setter only
 * replaces the stored value; it rebuilds nothing.
 */
#pragma once

#include <RuvoDesignKit/Materials/Widgets/ViewHelperWidgets.hpp>

#include <Platform/Views/Binding.hpp>
#include <Platform/Views/Size.hpp>

#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>
#include <functional>
#include <memory>

namespace RuvoDesignKit {

/// Keeps a value and shows the content built from a binding to it, with the style's default padding, in a fixed frame
/// of `size`, centred; over the kit's test background when `backgroundRequired`. For previews and screenshots.
template <typename Value> class PreviewableContainer final : public QWidget {
public:
    using Content = std::function<QWidget*(Platform::Views::Binding<Value>)>;

    PreviewableContainer(Value initialValue, Platform::Views::Size size, bool backgroundRequired,
                         const Content& content, QWidget* parent = nullptr)
        : QWidget(parent), value_(std::make_shared<Value>(std::move(initialValue))) {
        auto* padded = new QWidget;
        auto* padding = new QVBoxLayout(padded);
        const int inset = padded->style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
        padding->setContentsMargins(inset, inset, inset, inset);
        // Both closures share ownership of the value, so a copy of the binding kept elsewhere
        // stays usable after the container is gone.
        content_ = content(Platform::Views::Binding<Value>([value = value_] { return *value; },
                                                           [value = value_](Value next) { *value = std::move(next); }));
        padding->addWidget(content_, 0, Qt::AlignCenter);
        // The frame includes the padding: at 200 by 100 with an inset of 9, the content has 182 by
        // 82 left.
        padded->setFixedSize(static_cast<int>(std::lround(size.width)), static_cast<int>(std::lround(size.height)));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(applyTestBackground(padded, backgroundRequired), 0, Qt::AlignCenter);
        hasBackground_ = backgroundRequired;
    }

    [[nodiscard]] const Value& value() const { return *value_; }
    [[nodiscard]] QWidget* content() const { return content_; }
    [[nodiscard]] bool hasBackground() const { return hasBackground_; }

private:
    std::shared_ptr<Value> value_;
    QWidget* content_ = nullptr;
    bool hasBackground_ = false;
};

} // namespace RuvoDesignKit
