#pragma once

#include <Platform/ViewKit/Widgets/NiblessView.hpp>

#include <QBoxLayout>
#include <QIcon>

#include <initializer_list>
#include <optional>

namespace Platform::ViewKit {

/// A view that lets mouse clicks pass to what lies beneath it.
class UnclickableView : public NiblessView {
    Q_OBJECT
public:
    UnclickableView();
};

/// A container for content that may reach beyond it (glows, orbits). Qt clips every widget to its parent, so
/// such content is sized by its container to hold its overhang; this type marks the containers that do.
class UnclippableView : public NiblessView {
    Q_OBJECT
};

/// Adds `subviews` to `parent` in order, each drawn above the ones before it.
void addSubviews(QWidget& parent, std::initializer_list<QWidget*> subviews);
/// Removes every item of `layout` and deletes the widgets it arranged.
void removeAllArrangedSubviews(QBoxLayout& layout);

/// The kit's upward arrow symbol; absent when the symbol is not bundled.
[[nodiscard]] std::optional<QIcon> arrowUp();

} // namespace Platform::ViewKit
