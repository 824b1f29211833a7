/*
 * Picks one font family through fontconfig, opens a cairo face for each of the four styles and
 * measures what the page drawing needs. PrinterFonts::find settles the regular font first, since
 * styleFont looks for the other styles in its family and falls back to it. It then fills a glyph
 * table per style and takes the advance and box measures from the regular face. The finished
 * object is stored for the rest of the process only when these steps have succeeded.
 */
#include "printing/render/printer_fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <memory>

#include "platform/cp437.h"

namespace printing::render {
namespace {

constexpr const char* wantedFamily = "DejaVu Sans Mono";

const FcChar8* text(const char* s) { return reinterpret_cast<const FcChar8*>(s); }

// Every printable character of code page 437.
FcCharSet* neededCharacters() {
  FcCharSet* set = FcCharSetCreate();
  for (int b = 32; b < 256; ++b)
    if (b != 127) FcCharSetAddChar(set, platform::cp437ToUnicode(static_cast<unsigned char>(b)));
  return set;
}

// A font whose pattern names no spacing counts as proportional and is refused.
bool isMonospaced(FcPattern* font) {
  int spacing = 0;
  return FcPatternGetInteger(font, FC_SPACING, 0, &spacing) == FcResultMatch &&
         (spacing == FC_MONO || spacing == FC_CHARCELL);
}

// The set fetched here still belongs to the pattern and must not be destroyed.
bool hasAll(FcPattern* font, FcCharSet* needed) {
  FcCharSet* has = nullptr;
  return FcPatternGetCharSet(font, FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetIsSubset(needed, has) == FcTrue;
}

std::string familyOf(FcPattern* font) {
  FcChar8* family = nullptr;
  if (FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch) return {};
  return reinterpret_cast<const char*>(family);
}

// The caller owns the pattern. Both substitutions have to run before matching, the configuration's
// rules first, then the defaults for what is still unset.
FcPattern* request(const char* family, int weight, int slant) {
  FcPattern* p = FcPatternCreate();
  FcPatternAddString(p, FC_FAMILY, text(family));
  FcPatternAddInteger(p, FC_SPACING, FC_MONO);
  FcPatternAddInteger(p, FC_WEIGHT, weight);
  FcPatternAddInteger(p, FC_SLANT, slant);
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  return p;
}

// fontconfig returns the nearest font it has, not necessarily the family asked for, so callers
// test the result before they use it.
FcPattern* match(const char* family, int weight, int slant) {
  FcPattern* p = request(family, weight, slant);
  FcResult result = FcResultNoMatch;
  FcPattern* m = FcFontMatch(nullptr, p, &result);
  FcPatternDestroy(p);
  return m;
}

// The regular style of the family to use: DejaVu Sans Mono, else the first
// monospaced font that has every character.
FcPattern* regularFont(FcCharSet* needed) {
  if (FcPattern* m = match(wantedFamily, FC_WEIGHT_REGULAR, FC_SLANT_ROMAN)) {
    if (isMonospaced(m) && hasAll(m, needed)) return m;
    FcPatternDestroy(m);
  }
  FcPattern* p = request("monospace", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN);
  FcResult result = FcResultNoMatch;
  // FcFalse keeps the list untrimmed; trimming drops fonts that add no character to those before
  // them, which could remove a complete font.
  FcFontSet* fonts = FcFontSort(nullptr, p, FcFalse, nullptr, &result);
  FcPattern* found = nullptr;
  for (int i = 0; fonts != nullptr && i < fonts->nfont && found == nullptr; ++i) {
    // Prepares a pattern of our own, so the one found outlives the font set destroyed below.
    FcPattern* prepared = FcFontRenderPrepare(nullptr, p, fonts->fonts[i]);
    if (prepared != nullptr && isMonospaced(prepared) && hasAll(prepared, needed))
      found = prepared;
    else if (prepared != nullptr)
      FcPatternDestroy(prepared);
  }
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  FcPatternDestroy(p);
  return found;
}

// A style of the family; the regular one (made bold by the font engine for the bold
// styles) when the family has none of its own.
FcPattern* styleFont(FcPattern* regular, const std::string& family, int weight, int slant, FcCharSet* needed) {
  if (FcPattern* m = match(family.c_str(), weight, slant)) {
    // The family is compared here, as a substitute from another family need not fit the measures
    // taken from the regular font.
    if (familyOf(m) == family && isMonospaced(m) && hasAll(m, needed)) return m;
    FcPatternDestroy(m);
  }
  FcPattern* copy = FcPatternDuplicate(regular);
  if (weight >= FC_WEIGHT_BOLD) {
    // Deleted first, because adding would append a second value behind an existing one, and
    // readers take the first.
    FcPatternDel(copy, FC_EMBOLDEN);
    FcPatternAddBool(copy, FC_EMBOLDEN, FcTrue);
  }
  return copy;
}

std::unique_ptr<PrinterFonts>& foundFonts() {
  static std::unique_ptr<PrinterFonts> fonts;
  return fonts;
}

}  // namespace

PrinterFonts::~PrinterFonts() {
  for (cairo_font_face_t* f : faces_)
    if (f != nullptr) cairo_font_face_destroy(f);
}

const PrinterFonts* PrinterFonts::find(std::string& why) {
  std::unique_ptr<PrinterFonts>& fonts = foundFonts();
  // A cached answer leaves why untouched. After this the message is set in advance and cleared
  // only on success, so each early return carries it.
  if (fonts) return fonts.get();
  why = std::string(
      "Keine passende Schrift gefunden: zum Zeichnen der Seiten wird eine Schrift mit festem "
      "Zeichenabstand gebraucht, die alle Zeichen der Codepage 437 samt Rahmenzeichen hat, "
      "etwa DejaVu Sans Mono (Paket fonts-dejavu-core)!"_cp);
  if (FcInit() != FcTrue) return nullptr;
  FcCharSet* needed = neededCharacters();
  FcPattern* regularPattern = regularFont(needed);
  if (regularPattern == nullptr) {
    FcCharSetDestroy(needed);
    return nullptr;
  }
  std::unique_ptr<PrinterFonts> made(new PrinterFonts);
  made->family_ = familyOf(regularPattern);
  // Both arrays follow the order of Style: regular, bold, italic, boldItalic.
  const int weights[4] = {FC_WEIGHT_REGULAR, FC_WEIGHT_BOLD, FC_WEIGHT_REGULAR, FC_WEIGHT_BOLD};
  const int slants[4] = {FC_SLANT_ROMAN, FC_SLANT_ROMAN, FC_SLANT_OBLIQUE, FC_SLANT_OBLIQUE};
  bool ok = true;
  for (int s = 0; s < 4; ++s) {
    FcPattern* font = s == regular ? FcPatternDuplicate(regularPattern)
                                   : styleFont(regularPattern, made->family_, weights[s], slants[s], needed);
    made->faces_[s] = cairo_ft_font_face_create_for_pattern(font);
    FcPatternDestroy(font);  // the face keeps its own reference
    // Only noted here, so that the pattern and the character set are still released after the
    // loop.
    if (cairo_font_face_status(made->faces_[s]) != CAIRO_STATUS_SUCCESS) ok = false;
  }
  FcPatternDestroy(regularPattern);
  FcCharSetDestroy(needed);
  if (!ok) return nullptr;

  // Glyphs and measures from fonts of size 1000 (small sizes round their outlines).
  constexpr double size = 1000;
  cairo_font_options_t* options = cairo_font_options_create();
  // Unhinted metrics stay unrounded: an advance of 602 at size 1000 becomes 0.602.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_matrix_t fontMatrix, identity;
  cairo_matrix_init_scale(&fontMatrix, size, size);
  cairo_matrix_init_identity(&identity);
  for (int s = 0; s < 4 && ok; ++s) {
    cairo_scaled_font_t* scaled = cairo_scaled_font_create(made->faces_[s], &fontMatrix, &identity, options);
    if (cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS) ok = false;
    for (int b = 32; b < 256 && ok; ++b) {
      if (b == 127) continue;
      std::string utf8;
      platform::appendUtf8(utf8, platform::cp437ToUnicode(static_cast<unsigned char>(b)));
      cairo_glyph_t* glyphs = nullptr;
      int count = 0;
      // Only a character that maps to exactly one glyph is entered; otherwise the table keeps 0,
      // which the drawing skips.
      if (cairo_scaled_font_text_to_glyphs(scaled, 0, 0, utf8.data(), static_cast<int>(utf8.size()), &glyphs, &count,
                                           nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
          count == 1)
        made->glyphs_[s][static_cast<std::size_t>(b)] = glyphs[0].index;
      cairo_glyph_free(glyphs);
    }
    if (s == regular && ok) {
      cairo_glyph_t zero{made->glyphs_[s]['0'], 0, 0};
      // Byte 179 is the vertical box line.
      cairo_glyph_t line{made->glyphs_[s][179], 0, 0};
      cairo_text_extents_t e;
      cairo_scaled_font_glyph_extents(scaled, &zero, 1, &e);
      made->advance_ = e.x_advance / size;
      cairo_scaled_font_glyph_extents(scaled, &line, 1, &e);
      made->boxTop_ = e.y_bearing / size;
      made->boxHeight_ = e.height / size;
      // The page drawing divides by both values, so zero is refused.
      if (made->advance_ <= 0 || made->boxHeight_ <= 0) ok = false;
    }
    cairo_scaled_font_destroy(scaled);
  }
  cairo_font_options_destroy(options);
  if (!ok) return nullptr;
  why.clear();
  fonts = std::move(made);
  return fonts.get();
}

}  // namespace printing::render
