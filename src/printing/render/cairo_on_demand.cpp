// cairo and fontconfig, loaded when a page is first drawn, not at every start: linked
// directly, they bring X11, freetype, png and more into every process, milliseconds of
// binding before main at each "molvenda --today" (platform/library_on_demand.h).
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include "platform/library_on_demand.h"
#include "textui/backend/terminal_restore.h"

// Binds one cairo function to the library file named by MOLVENDA_LIBCAIRO_FILE, a macro that must
// be defined before the first use below. Each use gives the result type, the function name, the
// parenthesised parameter list and the parenthesised argument names. The parentheses are needed:
// they keep the commas inside a list from splitting it into several macro arguments. The terminal
// restore function is handed along with every entry, so this file depends on the text interface as
// well as on the graphics libraries.
#define MOLVENDA_CAIRO(Result, name, params, args) \
  MOLVENDA_ON_DEMAND(MOLVENDA_LIBCAIRO_FILE, textui::terminal_restore::restore, Result, name, params, args)
// The same binding for fontconfig, with its own library file. The two libraries are not
// independent: cairo_ft_font_face_create_for_pattern takes an FcPattern, an object that the
// fontconfig functions below create and fill. Both file names must therefore lead to builds that
// work with the same fontconfig, or a pattern made by one would be meaningless to the other.
#define MOLVENDA_FONTCONFIG(Result, name, params, args) \
  MOLVENDA_ON_DEMAND(MOLVENDA_LIBFONTCONFIG_FILE, textui::terminal_restore::restore, Result, name, params, args)

// One entry per library function, fontconfig first and then cairo, each group in alphabetical
// order. Result and parameter types must agree with the included headers, and the last list must
// repeat the parameter names in their order. A slip there can compile unnoticed: in
// cairo_set_source_rgb, (cr, blue, green, red) would still pass three doubles but swap the
// colours. A function without parameters is written (void), (). Drawing code that starts to call
// another cairo or fontconfig function needs an entry here too, because the libraries are not
// linked directly. Variadic functions such as FcPatternBuild do not fit this scheme, as their
// arguments have no names to list.
MOLVENDA_FONTCONFIG(FcBool, FcCharSetAddChar, (FcCharSet * fcs, FcChar32 ucs4), (fcs, ucs4))
MOLVENDA_FONTCONFIG(FcCharSet*, FcCharSetCreate, (void), ())
MOLVENDA_FONTCONFIG(void, FcCharSetDestroy, (FcCharSet * fcs), (fcs))
MOLVENDA_FONTCONFIG(FcBool, FcCharSetIsSubset, (const FcCharSet* a, const FcCharSet* b), (a, b))
MOLVENDA_FONTCONFIG(FcBool, FcConfigSubstitute, (FcConfig * config, FcPattern* p, FcMatchKind kind), (config, p, kind))
MOLVENDA_FONTCONFIG(void, FcDefaultSubstitute, (FcPattern * pattern), (pattern))
MOLVENDA_FONTCONFIG(FcPattern*, FcFontMatch, (FcConfig * config, FcPattern* p, FcResult* result), (config, p, result))
MOLVENDA_FONTCONFIG(FcPattern*, FcFontRenderPrepare, (FcConfig * config, FcPattern* pat, FcPattern* font),
                    (config, pat, font))
MOLVENDA_FONTCONFIG(void, FcFontSetDestroy, (FcFontSet * s), (s))
MOLVENDA_FONTCONFIG(FcFontSet*, FcFontSort,
                    (FcConfig * config, FcPattern* p, FcBool trim, FcCharSet** csp, FcResult* result),
                    (config, p, trim, csp, result))
MOLVENDA_FONTCONFIG(FcBool, FcInit, (void), ())
MOLVENDA_FONTCONFIG(FcBool, FcPatternAddBool, (FcPattern * p, const char* object, FcBool b), (p, object, b))
MOLVENDA_FONTCONFIG(FcBool, FcPatternAddInteger, (FcPattern * p, const char* object, int i), (p, object, i))
MOLVENDA_FONTCONFIG(FcBool, FcPatternAddString, (FcPattern * p, const char* object, const FcChar8* s), (p, object, s))
MOLVENDA_FONTCONFIG(FcPattern*, FcPatternCreate, (void), ())
MOLVENDA_FONTCONFIG(FcBool, FcPatternDel, (FcPattern * p, const char* object), (p, object))
MOLVENDA_FONTCONFIG(void, FcPatternDestroy, (FcPattern * p), (p))
MOLVENDA_FONTCONFIG(FcPattern*, FcPatternDuplicate, (const FcPattern* p), (p))
MOLVENDA_FONTCONFIG(FcResult, FcPatternGetCharSet, (const FcPattern* p, const char* object, int n, FcCharSet** c),
                    (p, object, n, c))
MOLVENDA_FONTCONFIG(FcResult, FcPatternGetInteger, (const FcPattern* p, const char* object, int n, int* i),
                    (p, object, n, i))
MOLVENDA_FONTCONFIG(FcResult, FcPatternGetString, (const FcPattern* p, const char* object, int n, FcChar8** s),
                    (p, object, n, s))

MOLVENDA_CAIRO(cairo_t*, cairo_create, (cairo_surface_t * target), (target))
MOLVENDA_CAIRO(void, cairo_destroy, (cairo_t * cr), (cr))
MOLVENDA_CAIRO(void, cairo_fill, (cairo_t * cr), (cr))
MOLVENDA_CAIRO(void, cairo_font_face_destroy, (cairo_font_face_t * face), (face))
MOLVENDA_CAIRO(cairo_status_t, cairo_font_face_status, (cairo_font_face_t * face), (face))
MOLVENDA_CAIRO(cairo_font_options_t*, cairo_font_options_create, (void), ())
MOLVENDA_CAIRO(void, cairo_font_options_destroy, (cairo_font_options_t * options), (options))
MOLVENDA_CAIRO(void, cairo_font_options_set_hint_metrics, (cairo_font_options_t * options, cairo_hint_metrics_t m),
               (options, m))
MOLVENDA_CAIRO(void, cairo_font_options_set_hint_style, (cairo_font_options_t * options, cairo_hint_style_t s),
               (options, s))
MOLVENDA_CAIRO(cairo_font_face_t*, cairo_ft_font_face_create_for_pattern, (FcPattern * pattern), (pattern))
MOLVENDA_CAIRO(void, cairo_glyph_free, (cairo_glyph_t * glyphs), (glyphs))
MOLVENDA_CAIRO(cairo_surface_t*, cairo_image_surface_create, (cairo_format_t format, int width, int height),
               (format, width, height))
MOLVENDA_CAIRO(cairo_surface_t*, cairo_image_surface_create_from_png, (const char* filename), (filename))
MOLVENDA_CAIRO(unsigned char*, cairo_image_surface_get_data, (cairo_surface_t * surface), (surface))
MOLVENDA_CAIRO(int, cairo_image_surface_get_height, (cairo_surface_t * surface), (surface))
MOLVENDA_CAIRO(int, cairo_image_surface_get_stride, (cairo_surface_t * surface), (surface))
MOLVENDA_CAIRO(int, cairo_image_surface_get_width, (cairo_surface_t * surface), (surface))
MOLVENDA_CAIRO(void, cairo_matrix_init_identity, (cairo_matrix_t * matrix), (matrix))
MOLVENDA_CAIRO(void, cairo_matrix_init_scale, (cairo_matrix_t * matrix, double sx, double sy), (matrix, sx, sy))
MOLVENDA_CAIRO(cairo_surface_t*, cairo_pdf_surface_create_for_stream,
               (cairo_write_func_t write, void* closure, double width, double height), (write, closure, width, height))
MOLVENDA_CAIRO(void, cairo_pdf_surface_set_metadata,
               (cairo_surface_t * surface, cairo_pdf_metadata_t metadata, const char* utf8), (surface, metadata, utf8))
MOLVENDA_CAIRO(void, cairo_rectangle, (cairo_t * cr, double x, double y, double width, double height),
               (cr, x, y, width, height))
MOLVENDA_CAIRO(cairo_scaled_font_t*, cairo_scaled_font_create,
               (cairo_font_face_t * face, const cairo_matrix_t* font_matrix, const cairo_matrix_t* ctm,
                const cairo_font_options_t* options),
               (face, font_matrix, ctm, options))
MOLVENDA_CAIRO(void, cairo_scaled_font_destroy, (cairo_scaled_font_t * font), (font))
MOLVENDA_CAIRO(void, cairo_scaled_font_glyph_extents,
               (cairo_scaled_font_t * font, const cairo_glyph_t* glyphs, int count, cairo_text_extents_t* extents),
               (font, glyphs, count, extents))
MOLVENDA_CAIRO(cairo_status_t, cairo_scaled_font_status, (cairo_scaled_font_t * font), (font))
MOLVENDA_CAIRO(cairo_status_t, cairo_scaled_font_text_to_glyphs,
               (cairo_scaled_font_t * font, double x, double y, const char* utf8, int utf8_len, cairo_glyph_t** glyphs,
                int* num_glyphs, cairo_text_cluster_t** clusters, int* num_clusters,
                cairo_text_cluster_flags_t* cluster_flags),
               (font, x, y, utf8, utf8_len, glyphs, num_glyphs, clusters, num_clusters, cluster_flags))
MOLVENDA_CAIRO(void, cairo_set_font_face, (cairo_t * cr, cairo_font_face_t* face), (cr, face))
MOLVENDA_CAIRO(void, cairo_set_font_matrix, (cairo_t * cr, const cairo_matrix_t* matrix), (cr, matrix))
MOLVENDA_CAIRO(void, cairo_set_source_rgb, (cairo_t * cr, double red, double green, double blue),
               (cr, red, green, blue))
MOLVENDA_CAIRO(void, cairo_show_glyphs, (cairo_t * cr, const cairo_glyph_t* glyphs, int count), (cr, glyphs, count))
MOLVENDA_CAIRO(void, cairo_show_page, (cairo_t * cr), (cr))
MOLVENDA_CAIRO(cairo_status_t, cairo_status, (cairo_t * cr), (cr))
MOLVENDA_CAIRO(void, cairo_surface_destroy, (cairo_surface_t * surface), (surface))
MOLVENDA_CAIRO(void, cairo_surface_finish, (cairo_surface_t * surface), (surface))
MOLVENDA_CAIRO(void, cairo_surface_flush, (cairo_surface_t * surface), (surface))
MOLVENDA_CAIRO(void, cairo_surface_mark_dirty, (cairo_surface_t * surface), (surface))
MOLVENDA_CAIRO(cairo_status_t, cairo_surface_status, (cairo_surface_t * surface), (surface))
MOLVENDA_CAIRO(cairo_status_t, cairo_surface_write_to_png, (cairo_surface_t * surface, const char* filename),
               (surface, filename))
