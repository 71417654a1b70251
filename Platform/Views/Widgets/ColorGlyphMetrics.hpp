#pragma once

namespace Platform::Views {

/// The toolkit measures a colour bitmap glyph (an emoji) from its bitmap's header alone: its font engine keeps no
/// glyph cache for such faces and would otherwise decode the glyph's PNG image every time it shapes or measures it,
/// which made a text with a few hundred emoji cost ten times one with letters. The image is decoded only when the
/// glyph is drawn, and the paint engine's glyph cache keeps it from then on. Done by this library's definitions of
/// `FT_Load_Glyph` and `FT_Render_Glyph`, which the program's symbol lookup finds before FreeType's own: whether it
/// does is what this answers.
[[nodiscard]] bool measuresColorGlyphsFromHeaders();

} // namespace Platform::Views
