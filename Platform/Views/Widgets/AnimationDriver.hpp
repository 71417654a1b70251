#pragma once

#include <Platform/Views/Animation.hpp>

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <utility>

class QVariantAnimation;

namespace Platform::Views {

/// Runs animations of properties and of callback-driven values through `QVariantAnimation`, eased by
/// `Animation::progress`. One animation runs per property (or per named value): a new one starts from the current
/// value and replaces it. An animation started inside `withAnimation` holds that call's completion until it is
/// logically complete, also when it is replaced before.
class AnimationDriver final : public QObject {
public:
    using Apply = std::function<void(const QVariant&)>;

    explicit AnimationDriver(QObject* parent = nullptr);
    ~AnimationDriver() override;

    /// Sets `target`'s property to `value`: animated with the current transaction's animation, at once outside one.
    void setValue(QObject& target, const QByteArray& property, const QVariant& value);
    /// Animates `target`'s property from its current value to `value`.
    void animate(QObject& target, const QByteArray& property, const QVariant& value, const Animation& animation);
    /// Animates the value named `name`, handing each step to `apply`: from the running animation's current value
    /// when there is one, else from `from`.
    void animate(const QString& name, const QVariant& from, const QVariant& to, const Animation& animation,
                 Apply apply);

    /// The running animation of a property or named value, if any (tests step it with `setCurrentTime`).
    [[nodiscard]] QVariantAnimation* running(const QObject& target, const QByteArray& property) const;
    [[nodiscard]] QVariantAnimation* running(const QString& name) const;

private:
    using Key = std::pair<const QObject*, QByteArray>;
    void start(const Key& key, const QVariant& from, const QVariant& to, const Animation& animation, Apply apply);
    void stop(const Key& key);

    std::map<Key, QPointer<QVariantAnimation>> running_;
};

} // namespace Platform::Views
