// The fonts the pages are drawn in: a monospaced font that has every character of
// code page 437, the box-drawing ones included (DejaVu Sans Mono from Debian's
// fonts-dejavu-core where it is installed), in its four styles, found through
// fontconfig and opened for cairo. Looked for once in a process; nothing is
// remembered when none is found, so a font installed meanwhile is found next time.
#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>
#include <string>

namespace printing::render {

class PrinterFonts {
 public:
  // The fonts, or nullptr with the reason (CP437) when no usable font is installed.
  static const PrinterFonts* find(std::string& why);

  PrinterFonts(const PrinterFonts&) = delete;
  PrinterFonts& operator=(const PrinterFonts&) = delete;
  ~PrinterFonts();

  enum Style { regular, bold, italic, boldItalic };
  static Style styleOf(bool isBold, bool isItalic) {
    return isBold ? (isItalic ? boldItalic : bold) : (isItalic ? italic : regular);
  }
  cairo_font_face_t* face(Style style) const { return faces_[style]; }
  // The glyph of a CP437 byte in a style; 0 where the font has none.
  unsigned long glyph(Style style, std::uint8_t code) const { return glyphs_[style][code]; }
  const std::string& family() const { return family_; }

  // Measures at font size 1 (of the regular style): the advance of a character, and
  // where the vertical line "│" begins above the baseline (negative) and how high it
  // is; that line is drawn exactly as high as a printed line.
  double advance() const { return advance_; }
  double boxTop() const { return boxTop_; }
  double boxHeight() const { return boxHeight_; }

 private:
  PrinterFonts() = default;

  std::array<cairo_font_face_t*, 4> faces_{};
  std::array<std::array<unsigned long, 256>, 4> glyphs_{};
  std::string family_;
  double advance_ = 0.6, boxTop_ = -0.8, boxHeight_ = 1.0;
};

}  // namespace printing::render
