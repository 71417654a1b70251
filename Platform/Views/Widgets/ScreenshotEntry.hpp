#pragma once

#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace Platform::Views {

/// A view the screenshot program can render: its name, its size in points and a function that builds it over
/// fixed demo data. A view library offers its entries beside its widgets; the program lists them all.
struct ScreenshotEntry {
    std::string name;
    QSize size;
    std::function<std::unique_ptr<QWidget>()> build;
};

} // namespace Platform::Views
