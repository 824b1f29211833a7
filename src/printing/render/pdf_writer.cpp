/*
 * Lays out each page in PDF points, with the origin at the top left, and lets cairo stream the
 * document to a file descriptor. writePdf works out one scale for the whole job and hands the
 * pages to a PageDrawer, which cuts each line into runs of equal style and draws a run as glyphs
 * plus underline. The finished bytes come back through writeToFile, which leaves a failed write's
 * errno in the shared Output.
 */
#include "printing/render/pdf_writer.h"

#include <cairo-pdf.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace printing::render {
namespace {

// 72 / 120 = 0.6 points, so a Pica character of 12 units is 7.2 points wide.
constexpr double pointsPerUnit = 72.0 / unitsPerInch;
constexpr double rightBorder = 18.0;  // a quarter inch left free at the right edge
constexpr double draftInk = 0.25;     // grey level of draft print

// Passed to cairo as the closure and read by writePdf at the end, because a cairo status cannot
// carry an errno.
struct Output {
  int fd = -1;
  int error = 0;
};

cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<Output*>(closure);
  while (length > 0) {
    // write may take only part of the block, so the loop goes on with the rest; a return of 0
    // counts as EIO, or the loop would never end.
    const ssize_t n = ::write(out->fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      out->error = n < 0 ? errno : EIO;
      return CAIRO_STATUS_WRITE_ERROR;
    }
    data += n;
    length -= static_cast<unsigned int>(n);
  }
  return CAIRO_STATUS_SUCCESS;
}

class PageDrawer {
 public:
  PageDrawer(cairo_t* cr, const PrinterFonts& fonts, double scale) : cr_(cr), fonts_(fonts), scale_(scale) {}

  void draw(const PrintedPage& page, double paperHeight) {
    // Before scaling, up to 70 lines keep 12 points on A4 (841.89 / 70 = 12.03), while 71 lines
    // get 11.86. The lower bound of 1 avoids a division by zero.
    const double lineHeight = std::min(72.0 / linesPerInch, paperHeight / std::max(page.length, 1)) * scale_;
    for (std::size_t l = 0; l < page.lines.size(); ++l) {
      const std::vector<PrintedChar>& chars = page.lines[l].chars;
      const double top = static_cast<double>(l) * lineHeight;
      // Runs of characters in one style, drawn in one go.
      for (std::size_t start = 0; start < chars.size();) {
        std::size_t end = start + 1;
        while (end < chars.size() && chars[end].style == chars[start].style) ++end;
        drawRun(chars.data() + start, end - start, top, lineHeight);
        start = end;
      }
    }
  }

 private:
  void drawRun(const PrintedChar* chars, std::size_t count, double top, double lineHeight) {
    const PrintStyle& style = chars[0].style;
    const PrinterFonts::Style face = PrinterFonts::styleOf(style.bold, style.italic);
    const double height = style.tall ? 2 * lineHeight : lineHeight;
    const double charWidth = (style.pitch == Pitch::pica ? picaWidth : eliteWidth) * (style.wide ? 2 : 1) *
                             pointsPerUnit * scale_;
    cairo_matrix_t matrix;
    // The font is stretched separately in each direction: 7.2 points of width with an advance of
    // 0.6 gives a horizontal scale of 12.
    cairo_matrix_init_scale(&matrix, charWidth / fonts_.advance(), height / fonts_.boxHeight());
    // boxTop is negative, so the baseline lies below top: with -0.8 and a vertical scale of 12 it
    // is top + 9.6.
    const double baseline = top - fonts_.boxTop() * matrix.yy;
    const double ink = style.nlq ? 0.0 : draftInk;
    cairo_set_source_rgb(cr_, ink, ink, ink);

    glyphs_.clear();
    const unsigned long blank = fonts_.glyph(face, ' ');
    int end = -1;  // where the last glyph ends, 1/120 inch
    for (std::size_t i = 0; i < count; ++i) {
      const PrintedChar& c = chars[i];
      const unsigned long glyph = fonts_.glyph(face, c.code);
      if (c.code == ' ' || glyph == 0) continue;
      // Blanks fill the gap from the glyph before: glyphs that follow each other at
      // their natural distance make a much shorter PDF than glyphs placed one by one.
      if (end >= 0 && c.x > end && (c.x - end) % c.width == 0 && (c.x - end) / c.width <= 8)
        for (int x = end; x < c.x; x += c.width) glyphs_.push_back({blank, x * pointsPerUnit * scale_, baseline});
      glyphs_.push_back({glyph, c.x * pointsPerUnit * scale_, baseline});
      // With end at 24, width 12 and the next x at 48, blanks go in at 24 and 36.
      end = c.x + c.width;
    }
    if (!glyphs_.empty()) {
      cairo_set_font_face(cr_, fonts_.face(face));
      cairo_set_font_matrix(cr_, &matrix);
      cairo_show_glyphs(cr_, glyphs_.data(), static_cast<int>(glyphs_.size()));
      if (style.doubleStrike) {
        const double offset = 0.3 * scale_;
        for (cairo_glyph_t& g : glyphs_) g.y += offset;
        cairo_show_glyphs(cr_, glyphs_.data(), static_cast<int>(glyphs_.size()));
      }
    }
    // Outside the glyph branch, because a run of underlined blanks has no glyphs and still needs
    // its line.
    if (style.underline) {
      const double y = baseline + 0.35 * (top + height - baseline);
      const double thickness = std::max(0.5 * scale_, 0.05 * lineHeight);
      // One stroke for characters that follow each other.
      for (std::size_t i = 0; i < count;) {
        std::size_t j = i + 1;
        while (j < count && chars[j].x == chars[j - 1].x + chars[j - 1].width) ++j;
        const int from = chars[i].x, to = chars[j - 1].x + chars[j - 1].width;
        cairo_rectangle(cr_, from * pointsPerUnit * scale_, y, (to - from) * pointsPerUnit * scale_, thickness);
        i = j;
      }
      cairo_fill(cr_);
    }
  }

  cairo_t* cr_;
  const PrinterFonts& fonts_;
  double scale_;
  std::vector<cairo_glyph_t> glyphs_;
};

}  // namespace

int writePdf(const StreamReading& reading, const PaperSize& paper, const PrinterFonts& fonts, int fd,
             const std::string& title) {
  Output out{fd, 0};
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(writeToFile, &out, paper.width, paper.height);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Molvenda");
  cairo_t* cr = cairo_create(surface);

  const double widest = reading.widest * pointsPerUnit;
  const double room = paper.width - rightBorder;
  // A full line of 1632 units is 979.2 points; A4 leaves 577.28, so the scale becomes about 0.59.
  PageDrawer drawer(cr, fonts, widest > room ? room / widest : 1.0);
  for (const PrintedPage& page : reading.pages) {
    drawer.draw(page, paper.height);
    cairo_show_page(cr);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) break;
  }
  if (reading.pages.empty()) cairo_show_page(cr);
  const cairo_status_t drawn = cairo_status(cr);
  cairo_destroy(cr);
  // Writes the rest of the document through writeToFile, so out must still exist, and an error may
  // show up only here.
  cairo_surface_finish(surface);
  const cairo_status_t written = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (out.error != 0) return out.error;
  return drawn == CAIRO_STATUS_SUCCESS && written == CAIRO_STATUS_SUCCESS ? 0 : EIO;
}

}  // namespace printing::render
