#pragma once

#include <QString>
#include <QStringList>

namespace Platform::Views {

/// Makes the font file at `path` available to the application; answers its family names (none when the file
/// is missing or not a font).
QStringList registerApplicationFont(const QString& path);

/// Registers DejaVu Sans and DejaVu Sans Mono and makes DejaVu Sans the application font, so text measures
/// alike on every machine. Throws `std::runtime_error` when a face is missing.
void useStandardFonts();

} // namespace Platform::Views
