#pragma once

class QMimeData;

namespace Platform::Views {

/// Whether pasting or dropping `source` has anything to insert. A clipboard or selection that no program owns (none
/// ever copied, or the one that did has ended) comes as a data object without formats, which the toolkit's text
/// edits of Qt 6.4 cannot take: they read its first format without asking whether there is one. Every editable view
/// built on them asks this before it hands data to the toolkit.
[[nodiscard]] bool hasPasteableContent(const QMimeData* source);

} // namespace Platform::Views
