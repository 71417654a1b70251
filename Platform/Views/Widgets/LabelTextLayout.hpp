#pragma once

#include <Platform/Views/Widgets/AccessibilityTextSource.hpp>

#include <QFont>
#include <QRect>
#include <QString>
#include <Qt>

#include <memory>

class QLabel;
class QTextDocument;

namespace Platform::Views {

/// A label's text laid out as the label draws it (plain or rich, wrapped or not, aligned inside its contents less
/// its margin and indent), for assistive tools to read where its characters are. Offsets are those of the plain text
/// it shows. Made again when the label changes how it draws (`matches`).
class LabelTextLayout final {
public:
    explicit LabelTextLayout(const QLabel& label);
    ~LabelTextLayout();
    LabelTextLayout(const LabelTextLayout&) = delete;
    LabelTextLayout& operator=(const LabelTextLayout&) = delete;

    /// What `label` shows, as plain text.
    [[nodiscard]] static QString shownText(const QLabel& label);

    /// Whether `label` still draws its text as it did when this was made.
    [[nodiscard]] bool matches(const QLabel& label) const;
    /// The text and its geometry in the label's coordinates; lives as long as this.
    [[nodiscard]] const AccessibilityTextSource& source() const noexcept { return source_; }

private:
    /// Everything of the label that places its text.
    struct Drawing {
        QString text;
        Qt::TextFormat format = Qt::AutoText;
        QFont font;
        QRect contents;
        int margin = 0;
        int indent = 0;
        int frameWidth = 0;
        Qt::Alignment alignment;
        bool wordWrap = false;
        /// Whether it draws through a document of its own rather than as the style draws an item's text.
        bool document = false;
        bool operator==(const Drawing&) const = default;
    };

    [[nodiscard]] static Drawing drawingOf(const QLabel& label);

    Drawing drawing_;
    std::unique_ptr<QTextDocument> document_;
    /// Where the document's top left is drawn in the label.
    QPointF origin_;
    QString text_;
    AccessibilityTextSource source_;
};

} // namespace Platform::Views
