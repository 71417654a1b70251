#pragma once

#include <QJsonValue>
#include <QObject>
#include <QString>

#include <functional>

namespace Platform::HTMLSurface::detail {

/// The object a page's scripts reach over the web channel: each posted message goes to `onPost`.
class MessageRelay final : public QObject {
    Q_OBJECT
public:
    std::function<void(const QString& name, const QJsonValue& value)> onPost;

    Q_INVOKABLE void post(const QString& name, const QJsonValue& value) {
        // A copy: the handler may drop the surface that owns this relay's callback.
        if (const auto handle = onPost) {
            handle(name, value);
        }
    }
};

} // namespace Platform::HTMLSurface::detail
