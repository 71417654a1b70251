#include <RuvoUIExtensions/Widgets/Displays/QtDisplayList.hpp>

#include <QGuiApplication>
#include <QScreen>

#include <map>

namespace RuvoUIExtensions {

using Platform::Views::Rect;

namespace {

double primaryHeight() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().height() : 0;
}

} // namespace

std::uint32_t QtDisplayList::screenID(const QScreen* screen) {
    if (!screen) {
        return 0;
    }
    static std::map<QString, std::uint32_t> numbers; // main thread only
    const auto [found, added] = numbers.try_emplace(screen->name(), static_cast<std::uint32_t>(numbers.size() + 1));
    return found->second;
}

Rect QtDisplayList::screenRect(const QRect& global) {
    return {static_cast<double>(global.x()), primaryHeight() - (global.y() + global.height()),
            static_cast<double>(global.width()), static_cast<double>(global.height())};
}

std::optional<Display> QtDisplayList::display(const QScreen* screen) {
    if (!screen) {
        return std::nullopt;
    }
    return Display{screenID(screen), screenRect(screen->geometry()), screenRect(screen->availableGeometry())};
}

std::vector<Display> QtDisplayList::displays() const {
    std::vector<Display> result;
    for (const QScreen* screen : QGuiApplication::screens()) {
        result.push_back(*display(screen));
    }
    return result;
}

std::uint32_t QtDisplayList::mainDisplayID() const {
    return screenID(QGuiApplication::primaryScreen());
}

} // namespace RuvoUIExtensions
