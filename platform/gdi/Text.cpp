// Text: LOGFONT faces mapped to installed fonts through fontconfig, glyphs from FreeType drawn
// without anti-aliasing, GBK text decoded through iconv; TextOut, ExtTextOut, DrawText and the
// measuring calls.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <iconv.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/MetaInternal.h"

namespace v3d_internal {

namespace {

// Converts through a fresh iconv descriptor. An unsupported conversion gives an empty string,
// while bad input bytes become '?', so the result can be partly placeholder text but the call has
// no separate error signal.
std::string Convert(const char* from, const char* to, const std::string& in)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == (iconv_t)-1) return std::string();
    std::string out;
    // Four output bytes per input byte, plus slack, covers the conversions used here: a one-byte
    // character needs at most four bytes in UTF-32LE, and a two-byte GBK character also becomes
    // just four.
    out.resize(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    char* dst = &out[0];
    size_t room = out.size();
    while (left > 0) {
        // iconv moves src, left, dst and room itself, so after an error the loop resumes at the
        // offending byte with the converted part already in place.
        if (iconv(cd, &src, &left, &dst, &room) == (size_t)-1) {
            if (errno == EILSEQ || errno == EINVAL) {
                // An invalid or cut-off byte: show '?' and go on after it.
                if (room >= 4) {
                    // The placeholder must be one whole code unit of the target. A single '?' byte
                    // in UTF-32LE output would shift all later characters off their four-byte
                    // boundaries.
                    if (std::strcmp(to, "UTF-32LE") == 0) {
                        const char q[4] = {'?', 0, 0, 0};
                        std::memcpy(dst, q, 4);
                        dst += 4;
                        room -= 4;
                    } else {
                        *dst++ = '?';
                        --room;
                    }
                }
                ++src;
                --left;
                continue;
            }
            break;
        }
    }
    // room is what was left unused, so subtracting it trims the buffer to the bytes really
    // written.
    out.resize(out.size() - room);
    iconv_close(cd);
    return out;
}

// Turns GBK bytes into one code point per character. Callers index advances and glyphs by these
// entries, so a two-byte character counts once: "A" plus one Chinese character is three bytes but
// two codes.
std::vector<uint32_t> Decode(const std::string& gbk)
{
    // Pure ASCII has the same values in Unicode, so it is widened byte by byte without opening an
    // iconv descriptor. The empty string takes this path too.
    if (std::all_of(gbk.begin(), gbk.end(), [](char c) { return (unsigned char)c < 0x80; }))
        return std::vector<uint32_t>(gbk.begin(), gbk.end());
    std::string u = Convert("GBK", "UTF-32LE", gbk);
    std::vector<uint32_t> codes(u.size() / 4);
    if (!codes.empty()) std::memcpy(codes.data(), u.data(), codes.size() * 4);
    return codes;
}

// One opened font file. Match creates these and keeps them in Fonts::byFamily for the life of the
// process, so plain pointers to them, and to their FT_Face, can be held by the other caches.
struct FaceFile {
    std::string file;
    int index = 0;
    bool cjk = false;
    FT_Face face = nullptr;
};

struct Fonts {
    FT_Library lib = nullptr;
    std::map<std::string, FaceFile*> byFamily;
    // True only if both FreeType and fontconfig started. Match returns null when it is false,
    // which makes Prepare fail and sends the measuring calls to their fixed-cell estimates.
    bool ok = false;
    Fonts() { ok = FT_Init_FreeType(&lib) == 0 && FcInit(); }
};
Fonts& F()
{
    // Allocated once and never deleted, so the library handle and the faces opened from it stay
    // valid even while other static objects are being destroyed at exit.
    static Fonts* f = new Fonts;
    return *f;
}

const char* const kCjkFamily = "WenQuanYi Zen Hei";

// Finds and opens the font file that fontconfig considers closest to the family. The answer is
// remembered by family name, including a null one, so a family that failed to open is not tried
// again.
FaceFile* Match(const std::string& family, bool cjk)
{
    Fonts& f = F();
    if (!f.ok) return nullptr;
    auto it = f.byFamily.find(family);
    if (it != f.byFamily.end()) return it->second;
    FaceFile* ff = nullptr;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, (const FcChar8*)family.c_str());
    if (cjk) FcPatternAddString(pat, FC_LANG, (const FcChar8*)"zh-cn");
    // fontconfig expects both substitution steps on a pattern before FcFontMatch: the configured
    // aliases first, then defaults for whatever is still unset.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* m = FcFontMatch(nullptr, pat, &res);
    if (m) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(m, FC_INDEX, 0, &index);
            FT_Face face = nullptr;
            if (FT_New_Face(f.lib, (const char*)file, index, &face) == 0) {
                // The file name belongs to the matched pattern, so it is copied into the FaceFile
                // before that pattern is destroyed below.
                ff = new FaceFile{(const char*)file, index, cjk, face};
            }
        }
        FcPatternDestroy(m);
    }
    FcPatternDestroy(pat);
    f.byFamily[family] = ff;
    return ff;
}

// The installed family for a face name (UTF-8) and character set.
std::string FamilyFor(const std::string& face, int charset, bool* cjk)
{
    static const char* const cjkFaces[] = {
        "宋体",         "新宋体",          "黑体",     "楷体",           "仿宋",
        "楷体_GB2312",  "仿宋_GB2312",     "微软雅黑", "隶书",           "幼圆",
        "SimSun",       "NSimSun",         "SimHei",   "KaiTi",          "FangSong",
        "KaiTi_GB2312", "FangSong_GB2312", "System",   "Microsoft YaHei"};
    // The UTF-8 literals above are compared with the face converted to UTF-8; this file is
    // compiled with a GBK execution set, so they are built from their GBK forms at run time.
    static std::vector<std::string> names;
    if (names.empty())
        for (const char* n : cjkFaces) names.push_back(Convert("GBK", "UTF-8", n));
    for (const std::string& n : names)
        if (strcasecmp(n.c_str(), face.c_str()) == 0) {
            *cjk = true;
            return kCjkFamily;
        }
    *cjk = false;
    if (strcasecmp(face.c_str(), "Arial") == 0 || strcasecmp(face.c_str(), "Helvetica") == 0 ||
        strcasecmp(face.c_str(), "MS Sans Serif") == 0 || strcasecmp(face.c_str(), "Tahoma") == 0 ||
        strcasecmp(face.c_str(), "Verdana") == 0)
        return "Liberation Sans";
    if (strcasecmp(face.c_str(), "Times New Roman") == 0 || strcasecmp(face.c_str(), "Times") == 0)
        return "Liberation Serif";
    if (strcasecmp(face.c_str(), "Courier New") == 0 || strcasecmp(face.c_str(), "Courier") == 0)
        return "Liberation Mono";
    // Anything else: the CJK font for Chinese text, else the sans-serif font.
    if (charset == GB2312_CHARSET || charset == DEFAULT_CHARSET || charset == CHINESEBIG5_CHARSET ||
        face.empty()) {
        *cjk = true;
        return kCjkFamily;
    }
    return "Liberation Sans";
}

// A LOGFONT resolved to faces and pixel sizes. Prepare fills it, and the other members mean
// nothing unless Prepare returned true.
struct Sized {
    FaceFile* primary = nullptr;
    FaceFile* other = nullptr; // for characters the primary face lacks
    // Em size in pixels, kept separately per axis because lfWidth can stretch or squeeze the
    // letters horizontally without changing their height.
    double ppemY = 12, ppemX = 12;
    int ascent = 0, descent = 0, avgWidth = 0, maxWidth = 0, internalLeading = 0;
    bool bold = false, italic = false;
};

// Scales the ascent and descent from font units to pixels, preferring the OS/2 table's Windows
// values and falling back to the face's own. FreeType's descender is negative below the baseline,
// hence the sign change.
void WinMetrics(FT_Face face, double ppem, int& asc, int& desc)
{
    double upem = face->units_per_EM ? face->units_per_EM : 1000;
    TT_OS2* os2 = (TT_OS2*)FT_Get_Sfnt_Table(face, FT_SFNT_OS2);
    double a = os2 && os2->usWinAscent ? os2->usWinAscent : face->ascender;
    double d = os2 && os2->usWinDescent ? os2->usWinDescent : -face->descender;
    asc = (int)std::lround(a * ppem / upem);
    desc = (int)std::lround(d * ppem / upem);
}

// Resolves a LOGFONT into z; each drawing and measuring path starts here. It returns false only
// when no primary face could be opened. A missing second face is tolerated, as Pick tests for it.
bool Prepare(const LOGFONT& lf, Sized& z)
{
    // The faces of a name and character set are looked up once.
    struct Faces {
        FaceFile *primary, *other;
        bool cjk;
    };
    static auto* known = new std::map<std::pair<std::string, int>, Faces>;
    // The character set is part of the key because FamilyFor uses it for names it does not know.
    // strnlen bounds the read, as a face name filling the whole array has no terminator.
    std::pair<std::string, int> key{std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE)),
                                    lf.lfCharSet};
    auto it = known->find(key);
    if (it == known->end()) {
        bool cjk = false;
        std::string fam = FamilyFor(Convert("GBK", "UTF-8", key.first), lf.lfCharSet, &cjk);
        FaceFile* primary = Match(fam, cjk);
        // The second face is the opposite kind of the first, so mixed Chinese and Latin text finds
        // its glyphs in one of the two.
        FaceFile* other = cjk ? Match("Liberation Sans", false) : Match(kCjkFamily, true);
        it = known->emplace(key, Faces{primary, other, cjk}).first;
    }
    bool cjk = it->second.cjk;
    z.primary = it->second.primary;
    if (!z.primary) return false;
    z.other = it->second.other;
    FT_Face f = z.primary->face;
    double upem = f->units_per_EM ? f->units_per_EM : 1000;
    TT_OS2* os2 = (TT_OS2*)FT_Get_Sfnt_Table(f, FT_SFNT_OS2);
    double a = os2 && os2->usWinAscent ? os2->usWinAscent : f->ascender;
    double d = os2 && os2->usWinDescent ? os2->usWinDescent : -f->descender;
    LONG h = lf.lfHeight;
    // With 1000 units per em, ascent 900 and descent 300, a height of -20 gives an em of 20
    // pixels, while a height of 24 gives 24 * 1000 / 1200, also 20.
    if (h == 0) h = -12;
    // A negative height is the character height (em), a positive one the cell height.
    z.ppemY = h < 0 ? (double)-h : (double)h * upem / (a + d);
    z.ppemY = std::clamp(z.ppemY, 1.0, 2000.0);
    WinMetrics(f, z.ppemY, z.ascent, z.descent);
    // For a cell height the two parts are recomputed so that they add up to h exactly, which
    // rounding each on its own could miss. With the figures above, 24 splits into 18 and 6.
    if (h > 0) {
        z.ascent = (int)std::lround(h * a / (a + d));
        z.descent = h - z.ascent;
    }
    // The part of the cell above the em size: 18 + 6 - 20 gives 4 in the same example. It is held
    // at zero for faces whose cell is smaller than their em.
    z.internalLeading = std::max(0, z.ascent + z.descent - (int)std::lround(z.ppemY));
    // Chinese faces use half an em, the width of a half-width character, instead of the table's
    // average, which the many full-width glyphs would pull up.
    double naturalAvg =
        cjk || !os2 || os2->xAvgCharWidth <= 0 ? z.ppemY / 2 : os2->xAvgCharWidth * z.ppemY / upem;
    z.ppemX = z.ppemY;
    // Stretches the horizontal size by the ratio of the requested average width to the natural
    // one: at 20 pixels with a natural average of 10, an lfWidth of 15 gives a ppemX of 30.
    if (lf.lfWidth > 0 && naturalAvg > 0)
        z.ppemX = std::clamp(z.ppemY * lf.lfWidth / naturalAvg, 1.0, 2000.0);
    z.avgWidth = lf.lfWidth > 0 ? (int)lf.lfWidth : std::max(1, (int)std::lround(naturalAvg));
    z.maxWidth = (int)std::lround(f->max_advance_width * z.ppemX / upem);
    z.bold = lf.lfWeight >= FW_SEMIBOLD;
    z.italic = lf.lfItalic != 0;
    return true;
}

// Chooses the face for one character: the primary if it has the glyph, else the second face. If
// neither has it, the primary is returned with glyph 0, the font's missing-glyph shape, so
// something is still drawn and advanced over.
FT_Face Pick(Sized& z, uint32_t code, FT_UInt* glyph)
{
    FT_Face f = z.primary->face;
    FT_UInt g = FT_Get_Char_Index(f, code);
    if (!g && z.other && z.other->face) {
        FT_UInt g2 = FT_Get_Char_Index(z.other->face, code);
        if (g2) {
            f = z.other->face;
            g = g2;
        }
    }
    *glyph = g;
    return f; // sized when a glyph is rendered (RenderGlyph)
}

// The slant matrix of italic text.
FT_Matrix Slant(double ang, bool italic)
{
    FT_Matrix m;
    double shear = italic ? 0.2 : 0.0;
    m.xx = (FT_Fixed)std::lround(std::cos(ang) * 65536);
    m.xy = (FT_Fixed)std::lround((-std::sin(ang) + shear * std::cos(ang)) * 65536);
    m.yx = (FT_Fixed)std::lround(std::sin(ang) * 65536);
    m.yy = (FT_Fixed)std::lround((std::cos(ang) + shear * std::sin(ang)) * 65536);
    return m;
}

// Renders a glyph as the text calls draw it: 1-bit, hinted unless turned (m non-null),
// emboldened for bold fonts; with the advance in whole pixels.
bool RenderGlyph(FT_Face f, FT_UInt g, const Sized& z, FT_Matrix* m, GlyphImage* out)
{
    bool bold = z.bold;
    // Size and transform are state on the shared FT_Face, so both are set again for each glyph.
    // Leaving either out would let the previous caller's size or slant carry over.
    FT_Set_Char_Size(f, (FT_F26Dot6)std::lround(z.ppemX * 64),
                     (FT_F26Dot6)std::lround(z.ppemY * 64), 72, 72);
    FT_Set_Transform(f, m, nullptr);
    if (FT_Load_Glyph(f, g, FT_LOAD_TARGET_MONO | (m ? FT_LOAD_NO_HINTING : 0)) != 0) return false;
    // Emboldening comes before the advance is read, so any widening it makes is counted in the
    // spacing as well as in the bitmap.
    if (bold) FT_GlyphSlot_Embolden(f->glyph);
    // Advances are in 1/64 pixel; adding 32 rounds to the nearest pixel, so 480 (7.5 pixels)
    // becomes 8. With a matrix set FreeType transforms the advance too, which is why callers take
    // spacing from Advances instead.
    out->advance = (int)((f->glyph->advance.x + 32) >> 6);
    if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_MONO) != 0) return true; // advance only
    const FT_Bitmap& b = f->glyph->bitmap;
    out->left = f->glyph->bitmap_left;
    out->top = f->glyph->bitmap_top;
    out->width = (int)b.width;
    out->rows = (int)b.rows;
    // Rows are repacked without FreeType's padding, so out->pitch is just the bytes needed for the
    // width: 10 pixels take 2 bytes. Readers must step by this pitch, not FreeType's.
    out->pitch = (int)((b.width + 7) / 8);
    out->bits.assign((size_t)out->pitch * b.rows, 0);
    for (unsigned row = 0; row < b.rows; ++row)
        std::memcpy(&out->bits[(size_t)row * out->pitch], b.buffer + (long)row * b.pitch,
                    (size_t)out->pitch);
    return true;
}

// Upright glyphs are rendered once per face, size and weight (the cache is emptied when full).
const GlyphImage* CachedGlyph(FT_Face f, FT_UInt g, const Sized& z)
{
    using Key = std::tuple<FT_Face, FT_UInt, long, long, bool>;
    static auto* cache = new std::map<Key, GlyphImage>;
    // Sizes are keyed in the same 1/64 pixel steps that RenderGlyph passes to FreeType, so two
    // sizes share an entry only when they would render identically. Italic is absent from the key
    // because slanted glyphs do not come through here.
    Key k{f, g, std::lround(z.ppemX * 64), std::lround(z.ppemY * 64), z.bold};
    auto it = cache->find(k);
    if (it != cache->end()) return &it->second;
    GlyphImage img;
    if (!RenderGlyph(f, g, z, nullptr, &img)) return nullptr;
    if (cache->size() >= 20000) cache->clear();
    GlyphImage& slot = (*cache)[k];
    slot = std::move(img);
    return &slot;
}

// The advance of each character in whole pixels (unrotated, hinted).
std::vector<int> Advances(Sized& z, const std::vector<uint32_t>& codes, int extra)
{
    std::vector<int> adv;
    for (uint32_t c : codes) {
        FT_UInt g;
        FT_Face f = Pick(z, c, &g);
        const GlyphImage* gi = CachedGlyph(f, g, z);
        adv.push_back((gi ? gi->advance : 0) + extra);
    }
    return adv;
}

} // namespace

std::string FontFileFor(const LOGFONT& lf)
{
    Sized z;
    return Prepare(lf, z) ? z.primary->file : std::string();
}

// Hands out the face and glyph index without setting a size. The face is the shared one from the
// cache, so the caller must set its own size and transform before loading from it and must not
// free it.
bool GlyphOfFont(const LOGFONT& lf, uint32_t code, FontGlyph* glyph)
{
    Sized z;
    if (!Prepare(lf, z)) return false;
    FT_UInt g;
    glyph->face = Pick(z, code, &g);
    glyph->index = g;
    glyph->bold = z.bold;
    glyph->italic = z.italic;
    return true;
}

bool RenderGlyph(const LOGFONT& lf, uint32_t code, GlyphImage* image)
{
    Sized z;
    if (!Prepare(lf, z)) return false;
    FT_UInt g;
    FT_Face f = Pick(z, code, &g);
    *image = GlyphImage();
    if (z.italic) {
        FT_Matrix m = Slant(0, true);
        RenderGlyph(f, g, z, &m, image);
    } else if (const GlyphImage* cached = CachedGlyph(f, g, z)) {
        *image = *cached;
    }
    // Replaces whatever advance the rendering left with the upright one, so that an italic glyph
    // is spaced just as the text calls space it.
    image->advance = Advances(z, {code}, 0)[0];
    return true;
}

// Measures in device pixels; GetTextExtentPoint32 does the conversion to logical units. The width
// is the sum of the advances, extra included after each character, and the height is always one
// cell, even for empty text.
bool MeasureText(const LOGFONT& lf, const std::string& gbk, int extra, SIZE* size)
{
    Sized z;
    if (!Prepare(lf, z)) {
        // No fonts at all: a fixed cell per byte keeps layouts going.
        int h = lf.lfHeight ? std::abs((int)lf.lfHeight) : 12;
        *size = SIZE{(LONG)(gbk.size() * (size_t)(h / 2 + extra)), h};
        return true;
    }
    std::vector<int> adv = Advances(z, Decode(gbk), extra);
    long w = 0;
    for (int a : adv) w += a;
    *size = SIZE{(LONG)w, z.ascent + z.descent};
    return true;
}

bool FontMetrics(const LOGFONT& lf, TEXTMETRIC* tm)
{
    // Fields not assigned below, such as tmExternalLeading and tmOverhang, are reported as zero.
    std::memset(tm, 0, sizeof *tm);
    Sized z;
    if (!Prepare(lf, z)) {
        int h = lf.lfHeight ? std::abs((int)lf.lfHeight) : 12;
        tm->tmHeight = h;
        tm->tmAscent = h * 4 / 5;
        // Taken as the remainder so that ascent and descent always add up to the height despite
        // the integer division: 12 splits into 9 and 3.
        tm->tmDescent = h - tm->tmAscent;
        tm->tmAveCharWidth = h / 2;
        tm->tmMaxCharWidth = h;
    } else {
        tm->tmHeight = z.ascent + z.descent;
        tm->tmAscent = z.ascent;
        tm->tmDescent = z.descent;
        tm->tmInternalLeading = z.internalLeading;
        tm->tmAveCharWidth = z.avgWidth;
        // A requested lfWidth sets the average directly, so the maximum is raised where needed to
        // keep it from falling below the average.
        tm->tmMaxCharWidth = std::max(z.maxWidth, z.avgWidth);
    }
    tm->tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = 0x1F;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = lf.lfItalic;
    tm->tmUnderlined = lf.lfUnderline;
    tm->tmStruckOut = lf.lfStrikeOut;
    // As Windows reports it: the low bit set means a variable pitch.
    tm->tmPitchAndFamily =
        (BYTE)(((lf.lfPitchAndFamily & 3) == FIXED_PITCH ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR |
               TMPF_TRUETYPE | (lf.lfPitchAndFamily & 0xF0));
    tm->tmCharSet = lf.lfCharSet;
    return true;
}

// Draws one text record into the surface, in this order: opaque rectangle, background behind the
// text, glyphs, then underline and strikeout. Coordinates stay relative to the device context, and
// dc.origin is added only when a pixel is written.
void RasterText(Dc& dc, const GdiRecord& rec)
{
    if (!dc.surface) return;
    Surface& s = *dc.surface;
    Region clip =
        Region::FromRect(dc.bounds.left, dc.bounds.top, dc.bounds.right, dc.bounds.bottom);
    if (dc.sysClip) clip = Combine(clip, *dc.sysClip, RGN_AND);
    if (rec.hasClip) {
        Region u;
        u.rects = rec.clip;
        clip = Combine(clip, u, RGN_AND);
    }
    // Limits the clip to the surface, expressed in the context's own coordinates. With an origin
    // of (10, 20) on a 100 by 80 surface, this is the rectangle from (-10, -20) to (90, 60).
    clip = Combine(
        clip,
        Region::FromRect(-dc.origin.x, -dc.origin.y, s.width - dc.origin.x, s.height - dc.origin.y),
        RGN_AND);
    bool hasRect = !rec.rects.empty();
    RECT rc = hasRect ? rec.rects[0] : RECT{0, 0, 0, 0};
    if (hasRect && (rec.options & ETO_CLIPPED))
        clip = Combine(clip, Region::FromRect(rc.left, rc.top, rc.right, rc.bottom), RGN_AND);
    auto put = [&](int x, int y, uint32_t px) {
        if (clip.Contains(x, y)) s.Put(x + dc.origin.x, y + dc.origin.y, px);
    };
    // Intersects the shape with the clip first, so the inner loops need no test per pixel.
    auto fill = [&](const Region& g, uint32_t px) {
        Region r = Combine(g, clip, RGN_AND);
        for (const RECT& q : r.rects)
            for (int y = q.top; y < q.bottom; ++y)
                for (int x = q.left; x < q.right; ++x) s.Put(x + dc.origin.x, y + dc.origin.y, px);
    };
    uint32_t bk = PixelOf(rec.bkColor & 0xFFFFFF), fg = PixelOf(rec.textColor & 0xFFFFFF);
    if (hasRect && (rec.options & ETO_OPAQUE))
        fill(Region::FromRect(rc.left, rc.top, rc.right, rc.bottom), bk);
    if (rec.text.empty()) return; // FillSolidRect's form: the opaque rectangle only

    Sized z;
    if (!Prepare(rec.font, z)) return;
    std::vector<uint32_t> codes = Decode(rec.text);
    std::vector<int> adv = Advances(z, codes, 0);
    // Explicit advances replace both the font's own and the extra spacing. For one ASCII letter
    // and one Chinese character with dx of 7, 6, 6, the advances become 7 and 12. If dx runs
    // short, the remaining characters get 0.
    if (!rec.dx.empty()) {
        // lpDx gives one advance per byte; a double-byte character takes the sum of its two.
        size_t bi = 0;
        for (size_t i = 0; i < codes.size(); ++i) {
            int a = 0;
            int bytes = codes[i] < 0x80 ? 1 : 2;
            for (int k = 0; k < bytes && bi < rec.dx.size(); ++k) a += rec.dx[bi++];
            adv[i] = a;
        }
    } else if (rec.args.size() > 2 && rec.args[2]) {
        for (int& a : adv) a += rec.args[2];
    }
    long width = 0;
    for (int a : adv) width += a;
    // lfEscapement is in tenths of a degree, counter-clockwise. At 900 the direction (ux, uy) is
    // (0, -1), so text runs up the screen, and (nx, ny) is (1, 0), so the feet of the letters
    // point right.
    double ang = rec.font.lfEscapement * M_PI / 1800.0;
    double ux = std::cos(ang), uy = -std::sin(ang); // along the baseline, device y down
    double nx = -uy, ny = ux;                       // towards the bottom of the letters
    UINT al = rec.textAlign;
    double h = 0;
    // TA_CENTER contains the TA_RIGHT bit, and TA_BASELINE contains the TA_BOTTOM bit. The wider
    // value must therefore be compared whole and first, or centred text would be taken as
    // right-aligned.
    if ((al & TA_CENTER) == TA_CENTER)
        h = width / 2.0;
    else if (al & TA_RIGHT)
        h = (double)width;
    double v = 0;
    if ((al & TA_BASELINE) == TA_BASELINE)
        v = 0;
    else if (al & TA_BOTTOM)
        v = -z.descent;
    else
        v = z.ascent;
    // Moves the reference point to the start of the baseline: back along the text by h and towards
    // the feet by v. Unrotated, left and top aligned text at (50, 100) with ascent 18 starts its
    // baseline at (50, 118).
    double ox = rec.args[0] - ux * h + nx * v, oy = rec.args[1] - uy * h + ny * v;
    // The text's own background is skipped when the opaque rectangle has been painted, as that
    // already supplies the background colour. Otherwise a box of the text's width and cell height
    // is filled, turned with the text.
    if (rec.bkMode == OPAQUE && !(hasRect && (rec.options & ETO_OPAQUE))) {
        double tx = ox - nx * z.ascent, ty = oy - ny * z.ascent;
        double H = z.ascent + z.descent;
        std::vector<POINT> q = {
            POINT{(LONG)std::lround(tx), (LONG)std::lround(ty)},
            POINT{(LONG)std::lround(tx + ux * width), (LONG)std::lround(ty + uy * width)},
            POINT{(LONG)std::lround(tx + ux * width + nx * H),
                  (LONG)std::lround(ty + uy * width + ny * H)},
            POINT{(LONG)std::lround(tx + nx * H), (LONG)std::lround(ty + ny * H)}};
        // Only the clip's rows can show: a huge text's background is not walked row by row.
        const RECT rows = clip.Box();
        fill(PolygonSpans(q, {4}, ALTERNATE, rows.top, rows.bottom).ToRegion(), bk);
    }
    FT_Matrix m = Slant(ang, z.italic);
    // Italic counts as turned here because CachedGlyph holds upright shapes only; both cases must
    // render afresh through the matrix.
    bool rotated = rec.font.lfEscapement % 3600 != 0 || z.italic;
    double px = ox, py = oy;
    RECT cb = clip.Box();
    // A margin of two em sizes around the clip allows for glyph parts that extend away from the
    // pen position. At 12 pixels it is 26, so a pen slightly outside the clip still draws.
    double reach = 2 * std::max(z.ppemX, z.ppemY) + 2;
    for (size_t i = 0; i < codes.size(); ++i) {
        // Skipped characters must still move the pen, or everything after them would land in the
        // wrong place.
        if (px < cb.left - reach || px > cb.right + reach || py < cb.top - reach ||
            py > cb.bottom + reach) {
            // Far outside the clip: no glyph to render.
            px += ux * adv[i];
            py += uy * adv[i];
            continue;
        }
        FT_UInt g;
        FT_Face f = Pick(z, codes[i], &g);
        const GlyphImage* gi = rotated ? nullptr : CachedGlyph(f, g, z);
        GlyphImage fresh;
        if (!gi && RenderGlyph(f, g, z, rotated ? &m : nullptr, &fresh)) gi = &fresh;
        if (gi) {
            // The pen keeps its fraction and only the drawing position is rounded, so rounding
            // errors do not build up along a slanted line. gi->top counts upwards from the
            // baseline, so it is subtracted.
            int bx = (int)std::lround(px) + gi->left, by = (int)std::lround(py) - gi->top;
            // A glyph inside a one-rectangle clip needs no test per pixel.
            bool inside = clip.rects.size() == 1 && bx >= cb.left && by >= cb.top &&
                          bx + gi->width <= cb.right && by + gi->rows <= cb.bottom;
            for (int row = 0; row < gi->rows; ++row) {
                const unsigned char* line = gi->bits.data() + (size_t)row * gi->pitch;
                for (int col = 0; col < gi->width; ++col) {
                    // Bitmap rows hold eight pixels per byte with the leftmost in the highest bit:
                    // column 10 is bit 0x20 of byte 1.
                    if (!(line[col >> 3] & (0x80 >> (col & 7)))) continue;
                    if (inside)
                        s.Put(bx + col + dc.origin.x, by + row + dc.origin.y, fg);
                    else
                        put(bx + col, by + row, fg);
                }
            }
        }
        px += ux * adv[i];
        py += uy * adv[i];
    }
    if ((rec.font.lfUnderline || rec.font.lfStrikeOut) && !rotated) {
        // A sixteenth of the em size, but at least one pixel so that the line does not vanish in
        // small text: 12 pixels give 1 and 48 give 3.
        int thick = std::max(1, (int)std::lround(z.ppemY / 16));
        int x0 = (int)std::lround(ox), base = (int)std::lround(oy);
        if (rec.font.lfUnderline)
            fill(Region::FromRect(x0, base + 1, x0 + (int)width, base + 1 + thick), fg);
        if (rec.font.lfStrikeOut) {
            int y = base - z.ascent / 3;
            fill(Region::FromRect(x0, y, x0 + (int)width, y + thick), fg);
        }
    }
}

} // namespace v3d_internal

using namespace v3d_internal;

std::string PlatformGdiFontFile(const LOGFONT& lf)
{
    return FontFileFor(lf);
}

// Takes the font from a text record made for the purpose, so measuring uses the same LOGFONT that
// RasterText would receive in rec.font.
LOGFONT v3d_internal::DeviceFont(Dc& dc)
{
    GdiRecord r = MakeRecord(dc, GdiOp::Text);
    return r.font;
}

BOOL GetTextExtentPoint32(HDC hdc, LPCSTR s, int c, LPSIZE sz)
{
    Dc* dc = GetDc(hdc);
    // A null string is accepted when the count is zero; it then measures as empty text with the
    // height of one line.
    if (!dc || !sz || c < 0 || (!s && c > 0)) return FALSE;
    SIZE d{0, 0};
    MeasureText(DeviceFont(*dc), std::string(s ? s : "", (size_t)c), dc->st.charExtra, &d);
    // Converts device pixels to logical units. With a window extent of 200 over a viewport extent
    // of 100, 50 pixels become 100 units. fabs keeps the size positive when an axis is flipped.
    if (dc->st.mapMode != MM_TEXT) {
        d.cx = (LONG)std::lround(std::fabs((double)d.cx * dc->st.winExt.cx / dc->st.vpExt.cx));
        d.cy = (LONG)std::lround(std::fabs((double)d.cy * dc->st.winExt.cy / dc->st.vpExt.cy));
    }
    *sz = d;
    return TRUE;
}
BOOL GetTextExtentPoint(HDC hdc, LPCSTR s, int c, LPSIZE sz)
{
    return GetTextExtentPoint32(hdc, s, c, sz);
}

BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC tm)
{
    Dc* dc = GetDc(hdc);
    if (!dc || !tm) return FALSE;
    FontMetrics(DeviceFont(*dc), tm);
    if (dc->st.mapMode != MM_TEXT) {
        double fy = std::fabs((double)dc->st.winExt.cy / dc->st.vpExt.cy),
               fx = std::fabs((double)dc->st.winExt.cx / dc->st.vpExt.cx);
        tm->tmHeight = (LONG)std::lround(tm->tmHeight * fy);
        tm->tmAscent = (LONG)std::lround(tm->tmAscent * fy);
        // Derived from the two rounded values, so height still equals ascent plus descent after
        // scaling.
        tm->tmDescent = tm->tmHeight - tm->tmAscent;
        tm->tmInternalLeading = (LONG)std::lround(tm->tmInternalLeading * fy);
        tm->tmAveCharWidth = (LONG)std::lround(tm->tmAveCharWidth * fx);
        tm->tmMaxCharWidth = (LONG)std::lround(tm->tmMaxCharWidth * fx);
    }
    return TRUE;
}

int GetTextFace(HDC hdc, int c, LPSTR name)
{
    Dc* dc = GetDc(hdc);
    if (!dc || !dc->st.font) return 0;
    const char* f = dc->st.font->font.lfFaceName;
    int n = (int)strnlen(f, LF_FACESIZE);
    // A null buffer asks for the room needed, terminator included, whereas a real copy returns the
    // length without it. A short buffer gets a cut but terminated name: c of 5 copies 4 bytes.
    if (!name) return n + 1;
    if (c <= 0) return 0;
    int k = std::min(n, c - 1);
    std::memcpy(name, f, (size_t)k);
    name[k] = 0;
    return k;
}

// Builds a record in device coordinates and submits it. Everything the record needs, text and
// spacing included, is copied in, so the caller's buffers are not referenced afterwards.
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rc, LPCSTR s, UINT c,
                const INT* dx)
{
    Dc* dc = GetDc(hdc);
    if (!dc || (!s && c > 0)) return FALSE;
    MetaText(*dc, x, y, options, rc, s, c, dx, false);
    GdiRecord r = MakeRecord(*dc, GdiOp::Text);
    int X = x, Y = y;
    std::string text(s ? s : "", c);
    bool update = (dc->st.textAlign & TA_UPDATECP) != 0;
    // With TA_UPDATECP the current position replaces x and y, and is read here before the move
    // further down.
    if (update) {
        X = dc->st.cur.x;
        Y = dc->st.cur.y;
    }
    ToDevice(*dc, X, Y);
    // The order is the one RasterText reads: baseline reference x, y, then the extra spacing,
    // which it applies only when no dx is given.
    r.args = {X, Y, dc->st.charExtra};
    r.text = text;
    r.options = options;
    if (rc && (options & (ETO_OPAQUE | ETO_CLIPPED))) {
        int l = rc->left, t = rc->top, rr = rc->right, b = rc->bottom;
        ToDevice(*dc, l, t);
        ToDevice(*dc, rr, b);
        // The corners are sorted after mapping because a flipped axis swaps them, and an unsorted
        // rectangle would have left beyond right.
        r.rects = {RECT{std::min(l, rr), std::min(t, b), std::max(l, rr), std::max(t, b)}};
    }
    if (dx)
        for (UINT i = 0; i < c; ++i) r.dx.push_back(ScaleX(*dc, dx[i]));
    if (update) {
        SIZE sz{0, 0};
        GetTextExtentPoint32(hdc, s, (int)c, &sz);
        // The position moves in logical units, the same units GetTextExtentPoint32 returns:
        // forwards for left alignment, backwards for right. Centred text leaves it where it was.
        UINT h = dc->st.textAlign & TA_CENTER;
        if (h == TA_LEFT)
            dc->st.cur.x += sz.cx;
        else if (h == TA_RIGHT)
            dc->st.cur.x -= sz.cx;
    }
    Submit(*dc, std::move(r));
    return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR s, int c)
{
    Dc* dc = GetDc(hdc);
    // The negative count must be refused before the cast to UINT below, which would turn it into a
    // huge length.
    if (c < 0 || !dc || (!s && c > 0)) return FALSE;
    MetaText(*dc, x, y, 0, nullptr, s, (UINT)c, nullptr, true);
    // TextOut has already made its own MetaText call, and ExtTextOut makes another; quiet stays in
    // scope until that inner call has returned.
    MetaSuspend quiet(*dc);
    return ExtTextOut(hdc, x, y, 0, nullptr, s, (UINT)c, nullptr);
}

namespace {
int Width(HDC hdc, const std::string& s)
{
    SIZE z{0, 0};
    GetTextExtentPoint32(hdc, s.data(), (int)s.size(), &z);
    return z.cx;
}
// Splits GBK text into characters (one or two bytes each).
std::vector<std::string> Chars(const std::string& s)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        // Bytes from 0x81 up start a two-byte character. A lead byte at the very end of the text
        // has no partner and is kept as a single byte, so joining the pieces always gives back the
        // input.
        size_t n = ((unsigned char)s[i] >= 0x81 && i + 1 < s.size()) ? 2 : 1;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}
} // namespace

// Prepares the text, splits it into lines, optionally wraps or shortens them, then measures or
// draws. All widths go through Width in logical units, the units of rc. The return value is the
// text height, or 0 for a missing context, rectangle or text.
int DrawText(HDC hdc, LPCSTR text, int count, LPRECT rc, UINT fmt)
{
    Dc* dc = GetDc(hdc);
    if (!dc || !rc || !text) return 0;
    std::string s = count < 0 ? std::string(text) : std::string(text, (size_t)count);
    if (fmt & DT_EXPANDTABS) {
        std::string t;
        for (char ch : s) t += ch == '\t' ? std::string(8, ' ') : std::string(1, ch);
        s = t;
    }
    if (!(fmt & DT_NOPREFIX)) {
        std::string t;
        for (size_t i = 0; i < s.size(); ++i) {
            // Drops the prefix mark and keeps what follows, so "&File" becomes "File" and "&&"
            // becomes "&"; a mark at the very end stays. Scanning bytes cannot split a GBK
            // character, as second bytes start at 0x40, above '&'.
            if (s[i] == '&' && i + 1 < s.size()) {
                ++i;
            }
            t += s[i];
        }
        s = t;
    }
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    int lineH = tm.tmHeight + ((fmt & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    int boxW = rc->right - rc->left;
    std::vector<std::string> lines;
    if (fmt & DT_SINGLELINE) {
        std::string t;
        for (char ch : s)
            if (ch != '\r' && ch != '\n') t += ch;
        lines.push_back(t);
    } else {
        std::string cur;
        // Running one step past the end flushes the last line. Empty text thus gives one empty
        // line, and text ending in a newline gives an extra empty line.
        for (size_t i = 0; i <= s.size(); ++i) {
            if (i == s.size() || s[i] == '\n') {
                if (!cur.empty() && cur.back() == '\r') cur.pop_back();
                lines.push_back(cur);
                cur.clear();
            } else {
                cur += s[i];
            }
        }
        if (fmt & DT_WORDBREAK) {
            std::vector<std::string> wrapped;
            for (const std::string& line : lines) {
                std::string acc;
                size_t lastBreak = std::string::npos;
                for (const std::string& ch : Chars(line)) {
                    std::string tryLine = acc + ch;
                    // A space never starts a new line; it may hang over the edge. The test for
                    // non-empty acc lets a character wider than the box stand alone instead of
                    // producing empty lines.
                    if (!acc.empty() && Width(hdc, tryLine) > boxW && ch != " ") {
                        // Breaks at the last space and drops it: when "hello wor" overflows on
                        // "l", "hello" is stored and "worl" continues. With no space to use, or
                        // before a two-byte character, the line is cut right at the character.
                        if (lastBreak != std::string::npos && ch.size() == 1) {
                            wrapped.push_back(acc.substr(0, lastBreak));
                            acc = acc.substr(lastBreak + 1) + ch;
                        } else {
                            wrapped.push_back(acc);
                            acc = ch;
                        }
                        lastBreak = std::string::npos;
                        continue;
                    }
                    if (ch == " ") lastBreak = acc.size();
                    // A line may break beside a Chinese character, so an earlier space is
                    // forgotten; otherwise a later overflow would carry the whole Chinese run down
                    // to the next line.
                    if (ch.size() == 2) lastBreak = std::string::npos;
                    acc = tryLine;
                }
                wrapped.push_back(acc);
            }
            lines = wrapped;
        }
    }
    if ((fmt & DT_END_ELLIPSIS) && lines.size() == 1 && Width(hdc, lines[0]) > boxW) {
        std::vector<std::string> cs = Chars(lines[0]);
        while (!cs.empty()) {
            // Removes whole characters, so a two-byte one is never halved, until the rest fits
            // with the dots. If nothing fits, the dots alone remain, even when they are wider than
            // the box.
            cs.pop_back();
            std::string t;
            for (auto& c : cs) t += c;
            if (Width(hdc, t + "...") <= boxW) {
                lines[0] = t + "...";
                break;
            }
        }
        if (cs.empty()) lines[0] = "...";
    }
    int maxW = 0;
    for (auto& l : lines) maxW = std::max(maxW, Width(hdc, l));
    int total = lineH * (int)lines.size();
    // Only measures: the rectangle keeps its top left corner and shrinks or grows to the widest
    // line and the total height. It returns before the alignment is touched or anything is drawn.
    if (fmt & DT_CALCRECT) {
        rc->right = rc->left + maxW;
        rc->bottom = rc->top + total;
        return total;
    }
    int y = rc->top;
    if (fmt & DT_SINGLELINE) {
        if (fmt & DT_VCENTER)
            y = rc->top + (rc->bottom - rc->top - lineH) / 2;
        else if (fmt & DT_BOTTOM)
            y = rc->bottom - lineH;
    }
    // ExtTextOut obeys the context's alignment, while the positions below are top left corners.
    // This setting also clears TA_UPDATECP, which would make ExtTextOut ignore x and y; the
    // caller's value is put back after the loop.
    UINT oldAlign = SetTextAlign(hdc, TA_LEFT | TA_TOP);
    for (auto& l : lines) {
        int w = Width(hdc, l);
        int x = rc->left;
        if (fmt & DT_CENTER)
            x = rc->left + (boxW - w) / 2;
        else if (fmt & DT_RIGHT)
            x = rc->right - w;
        ExtTextOut(hdc, x, y, (fmt & DT_NOCLIP) ? 0 : ETO_CLIPPED, rc, l.data(), (UINT)l.size(),
                   nullptr);
        y += lineH;
    }
    SetTextAlign(hdc, oldAlign);
    if (fmt & DT_SINGLELINE) return lineH;
    return total;
}

#if defined(__SANITIZE_ADDRESS__)
// fontconfig leaks a block while it parses its configuration files, and Mesa's OpenGL drivers
// keep the vertex buffers of feedback and selection mode when a context is deleted; the leak
// checker of sanitizer builds is told to overlook those libraries' own allocations. The leak
// checker looks the hook up by name, so it keeps default visibility.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:_dri.so\n";
}
#endif
