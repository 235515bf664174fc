// The rich edit's RTF: a reader of groups, control words and text into GBK text with one
// character format per byte, and a writer of the same.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/Gbk.h"
#include "platform/wnd/EditInternal.h"
#include "platform/wnd/RtfInternal.h"

namespace v3d_internal {
namespace {

// A group past this depth pushes no state; Open() counts it in m_flat and Close() counts it off
// again, so braces still pair up.
const size_t kMaxDepth = 256;      // deeper groups are read as if they were flat
const size_t kMaxTable = 4096;     // entries kept of a font, colour or style table
const size_t kMaxStyleWords = 256; // formatting words kept of one style
const size_t kMaxCells = 63;       // cells of a table row
const int kMaxTwips = 31680 * 10;  // lengths are clamped to about 5.5 m

// One entry of the font table. pitchAndFamily holds the pitch in its low bits and the family in
// its high nibble, which FontWord() sets separately; charset 1 is DEFAULT_CHARSET.
struct Font {
    std::string face;
    BYTE charset = 1;
    BYTE pitchAndFamily = 0;
};

// Where words and bytes go at present. It is part of State, so the '}' of a group brings back the
// destination of the group around it.
enum class Dest { Text, FontTable, ColorTable, StyleSheet, Picture, Skip };

// Which characters the associated words (\ab \ai \af \afs) and \f speak of: \loch and \hich
// name the single-byte ones, \dbch the double-byte ones, \rtlch right-to-left text (none in
// GBK text, so what is said of it is dropped).
enum class FontType { Any, Single, Double, RightToLeft };

// What a group inherits at '{' and gives back at '}'. Anything that must outlive a group (the
// tables, the row definition, the picture being read) is a member of Reader instead.
struct State {
    CHARFORMAT cf;   // single-byte characters
    CHARFORMAT dbcf; // double-byte (GBK pair) characters
    FontType ft = FontType::Any;
    Dest dest = Dest::Text;
    int uc = 1;       // bytes of fallback after \u
    int fontId = -1;  // the font table entry being read
    int styleId = -1; // the style sheet entry being read
    // The paragraph: \li and \fi are kept apart until the mark (first line = \li + \fi).
    PARAFORMAT2 pf = RichDefaultParaFormat();
    // Kept as the file states them, since either word may come first or be changed alone;
    // ParaNow() combines them.
    LONG li = 0, fi = 0;
    bool inTable = false;
    // Open() clears it for nested groups: they inherit Dest::Picture, but their '}' must not end
    // the picture.
    bool pictOwner = false; // this group's \pict makes a picture when it closes
};

// A style sheet entry: the formatting words it holds, replayed where a paragraph or character
// names the style.
struct StyleWord {
    std::string word;
    bool hasParam;
    int n;
};
// An id or basedOn of -1 means none. The words are stored unresolved, so \f and \cf look up the
// font and colour tables as they stand when the style is applied.
struct Style {
    int id = -1;
    int basedOn = -1;
    std::vector<StyleWord> words;
};

// Serves both directions: FontWord() turns the word into bits, RtfWrite() the bits into the word.
struct Family {
    const char* word;
    BYTE bits;
};
const Family kFamilies[] = {{"fnil", 0x00},    {"froman", 0x10},  {"fswiss", 0x20},
                            {"fmodern", 0x30}, {"fscript", 0x40}, {"fdecor", 0x50}};

// Destinations whose content is no text of the document.
const char* const kSkipped[] = {"info",         "pntxtb",
                                "object",       "header",
                                "footer",       "headerl",
                                "headerr",      "headerf",
                                "footerl",      "footerr",
                                "footerf",      "fldinst",
                                "listtable",    "listoverridetable",
                                "rsidtbl",      "generator",
                                "themedata",    "colorschememapping",
                                "latentstyles", "datastore",
                                "xmlnstbl",     "pgdsctbl",
                                "filetbl",      "revtbl",
                                "footnote",     "annotation",
                                "atnid",        "atnauthor",
                                "bkmkstart",    "bkmkend",
                                "shp",          "shpinst",
                                "nonshppict",   "mmathPr",
                                "userprops",    "docvar",
                                "template",     "pn",
                                "pntext",       "listtext"};

// A one-pass reader for a single Run(), which moves the result out. Control() splits off the
// words, Word() sends them by destination, and text bytes end in Push(). Single-byte and
// double-byte formats are recorded side by side for each byte, because whether a byte belongs to a
// pair is settled only in Finish().
class Reader {
public:
    // Keeps pointers into data without copying it, so the buffer has to outlive Run(). base is the
    // format before any character word and again after \plain.
    Reader(const char* data, size_t size, const CHARFORMAT& base)
        : m_p(data), m_end(data + size), m_base(base)
    {
        m_state.cf = base;
        m_state.dbcf = base;
    }

    RtfText Run()
    {
        m_hexHi = -1;
        while (m_p < m_end) {
            const char c = *m_p++;
            if (c == '{') {
                Open();
            } else if (c == '}') {
                Close();
            } else if (c == '\\') {
                Control();
            } else if (c == '\r' || c == '\n') {
                // line breaks of the file are no text
            } else {
                Text(c);
            }
        }
        // Pairs are settled once all text is there: lead and trail may come from separate \'hh
        // escapes, or from an escape and a plain character.
        Finish();
        // Closing the outermost group has already put the initial state back, so the format saved
        // by Close() is used. If the input ends before that group closes, the state in force is
        // the last paragraph's.
        const PARAFORMAT2 last = m_haveDocEnd ? m_docEndPf : ParaNow();
        if (!RichSameParaFormat(last, RichDefaultParaFormat())) {
            auto ex = std::make_shared<RichExtra>();
            ex->para.format = last;
            m_out.lastPara = ex;
        }
        return std::move(m_out);
    }

private:
    void Open()
    {
        // The state is saved before the new group changes it; the group goes on with a copy, so
        // formatting is inherited inwards.
        if (m_stack.size() < kMaxDepth) {
            m_stack.push_back(m_state);
            m_state.pictOwner = false;
        } else {
            ++m_flat;
        }
        // A \* speaks of the word right after it, not of one inside a new group.
        m_skipNextDest = false;
    }
    void Close()
    {
        // Flat groups are the innermost, so they close first. With 300 groups open, 256 states are
        // on the stack and 44 are counted; the first 44 '}' just count down.
        if (m_flat > 0) {
            --m_flat;
            return;
        }
        if (m_stack.empty()) return; // a stray '}' ends nothing
        // An entry that lacks its closing ';' is kept here. After a ';' the id is already -1, so
        // the same entry is not added twice.
        if (m_state.dest == Dest::FontTable && m_state.fontId >= 0) EndFont();
        if (m_state.dest == Dest::StyleSheet && m_state.styleId >= 0) EndStyle();
        // Read before the pop, which overwrites m_state with the outer group's flag.
        const bool picture = m_state.pictOwner;
        // One saved state left means this '}' closes the outermost group.
        if (m_stack.size() == 1 && m_state.dest == Dest::Text) {
            // the document's group ends: its last paragraph has the format in force
            m_docEndPf = ParaNow();
            m_haveDocEnd = true;
        }
        m_state = m_stack.back();
        m_stack.pop_back();
        // After the pop, so the object character gets the destination and format of the text
        // around the picture.
        if (picture) EndPicture();
    }

    // Reads what follows a backslash: one symbol, or letters with an optional signed number.
    // "\li-360 x" gives the word li with -360, and reading goes on at x.
    void Control()
    {
        // A backslash as the last byte of the input is dropped.
        if (m_p >= m_end) return;
        const char c = *m_p;
        if (!IsAlpha(c)) {
            ++m_p;
            Symbol(c);
            return;
        }
        std::string word;
        while (m_p < m_end && IsAlpha(*m_p) && word.size() < 32) word += *m_p++;
        while (m_p < m_end && IsAlpha(*m_p)) ++m_p; // an over-long word is cut
        bool hasParam = false;
        bool negative = false;
        long long param = 0;
        // A '-' belongs to the number only if a digit follows; otherwise it stays in the input as
        // text.
        if (m_p < m_end && *m_p == '-' && m_p + 1 < m_end && IsDigit(m_p[1])) {
            negative = true;
            ++m_p;
        }
        int digits = 0;
        while (m_p < m_end && IsDigit(*m_p)) {
            // Digits past the tenth are consumed but not added, so param cannot overflow; ten
            // digits may still exceed an int, hence the clamp below.
            if (digits++ < 10) param = param * 10 + (*m_p - '0');
            ++m_p;
            hasParam = true;
        }
        if (param > 2147483647LL) param = 2147483647LL;
        if (negative) param = -param;
        // One space ends the word and is no text; a second one is.
        if (m_p < m_end && *m_p == ' ') ++m_p;
        Word(word, hasParam, (int)param);
    }

    // Characters go through Text() or Byte(), so the current destination decides what becomes of
    // them.
    void Symbol(char c)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}': Text(c); break;
        case '~': Text(' '); break;
        case '_': Text('-'); break;
        // Remembered for the next Word(), which takes the mark and clears it.
        case '*': m_skipNextDest = true; break;
        case '\'': {
            int v = 0, n = 0;
            while (n < 2 && m_p < m_end && IsHex(*m_p)) v = v * 16 + HexValue(*m_p++), ++n;
            // Two hex digits make one byte: \'d6 gives 0xD6. With fewer, nothing is added and the
            // digit read is gone.
            if (n == 2) Byte((char)v);
            break;
        }
        case '\r':
        case '\n': Paragraph(false); break; // "\<newline>" is a paragraph mark
        default: break;                     // \- \| \: and the rest carry no text
        }
    }

    // Sends a word to the handler of the current destination. The order of the tests matters:
    // pictures and style entries take their words before the general ones are looked at, and an
    // unknown \* destination is recognised only after the known ones have been tried.
    void Word(const std::string& w, bool hasParam, int n)
    {
        // Taken and cleared before any return, so the mark never reaches a later word.
        const bool destStart = m_skipNextDest;
        m_skipNextDest = false;
        if (m_state.dest == Dest::Skip) return;
        if (w == "bin") { // raw bytes: never read as markup
            size_t skip = hasParam && n > 0 ? (size_t)n : 0;
            // A count beyond the input is cut to what is left, so m_p cannot pass m_end; a missing
            // or negative count skips nothing.
            if (skip > (size_t)(m_end - m_p)) skip = (size_t)(m_end - m_p);
            if (m_state.dest == Dest::Picture) m_pict.data.append(m_p, skip);
            m_p += skip;
            return;
        }
        if (m_state.dest == Dest::Picture) {
            // A \* group inside a picture, such as \blipuid, holds hex digits of its own that must
            // not join the picture's data.
            if (destStart)
                m_state.dest = Dest::Skip;
            else
                PictureWord(w, hasParam, n);
            return;
        }
        if (m_state.dest == Dest::StyleSheet) {
            // Style entries may themselves begin with \*, as in {\*\cs10 ...}, so these three
            // words are let through.
            if (destStart && w != "cs" && w != "ds" && w != "ts") {
                m_state.dest = Dest::Skip; // {\*\...} inside an entry
                return;
            }
            return StyleSheetWord(w, hasParam, n);
        }
        for (const char* s : kSkipped)
            if (w == s) {
                // Lasts to the end of the group, whose '}' restores the destination around it.
                m_state.dest = Dest::Skip;
                return;
            }
        if (w == "fonttbl") {
            m_state.dest = Dest::FontTable;
            return;
        }
        if (w == "colortbl") {
            m_state.dest = Dest::ColorTable;
            // A second colour table replaces the first instead of adding to it, so \cf numbers
            // refer to the latest.
            m_colors.clear();
            m_color = Rgb{};
            return;
        }
        if (w == "stylesheet") {
            m_state.dest = Dest::StyleSheet;
            return;
        }
        if (w == "pict" && m_state.dest == Dest::Text) {
            m_state.dest = Dest::Picture;
            m_state.pictOwner = true;
            m_pict = RichEditPicture{};
            // Drops a half byte left by an earlier picture with an odd number of digits; otherwise
            // the digits of this one would pair up wrongly.
            m_hexHi = -1;
            return;
        }
        // Must return before the destStart test below, as it is usually written {\*\shppict ...}.
        // Its counterpart \nonshppict is in kSkipped, so the picture is not read twice.
        if (w == "shppict") return; // the picture of a shape: read in place
        if (m_state.dest == Dest::FontTable) return FontWord(w, hasParam, n);
        if (m_state.dest == Dest::ColorTable) {
            // set tells an entry that names a colour, black included, from an empty one, which \cf
            // treats as the automatic colour.
            const BYTE v = (BYTE)(n < 0 ? 0 : n > 255 ? 255 : n);
            if (w == "red") m_color.r = v, m_color.set = true;
            if (w == "green") m_color.g = v, m_color.set = true;
            if (w == "blue") m_color.b = v, m_color.set = true;
            return;
        }
        if (destStart) { // an unknown destination marked ignorable
            m_state.dest = Dest::Skip;
            return;
        }
        if (w == "par" || w == "line" || w == "sect" || w == "page") {
            if (m_state.inTable)
                Byte(' '); // a cell holds one paragraph
            else
                Paragraph(false);
        } else if (w == "row") {
            Paragraph(true);
        } else if (w == "tab" || w == "cell" || w == "nestcell") {
            // Cells are parted by tabs in the text; RtfWrite() turns a tab back into \cell within
            // a table row.
            Byte('\t');
        } else if (w == "uc") {
            if (hasParam) m_state.uc = Clamp(n, 0, 16);
        } else if (w == "u") {
            Unicode(n);
        } else if (w == "s" || w == "cs") {
            // The style's words are applied on top of the formatting in force; words that follow
            // in the file then override them.
            if (hasParam) ApplyStyle(n, 0);
        } else if (!ParagraphWord(w, hasParam, n)) {
            FormatWord(w, hasParam, n);
        }
        // anything else (paragraph, table and page settings, ...) changes no text
    }

    // Paragraph formats and table rows; false for a word of neither.
    bool ParagraphWord(const std::string& w, bool hasParam, int n)
    {
        State& st = m_state;
        // A word without its number counts as 0, so a bare \li removes the indent.
        const LONG v = hasParam ? (LONG)Clamp(n, -kMaxTwips, kMaxTwips) : 0;
        if (w == "pard") {
            // The row definition in m_row is left alone; it lasts until the next \trowd.
            st.pf = RichDefaultParaFormat();
            st.li = st.fi = 0;
            st.inTable = false;
        } else if (w == "intbl") {
            st.inTable = true;
        } else if (w == "ql" || w == "qc" || w == "qr" || w == "qj") {
            st.pf.wAlignment = w == "qc"   ? PFA_CENTER
                               : w == "qr" ? PFA_RIGHT
                               : w == "qj" ? PFA_JUSTIFY
                                           : PFA_LEFT;
        } else if (w == "li") {
            st.li = v;
        } else if (w == "fi") {
            st.fi = v;
        } else if (w == "ri") {
            st.pf.dxRightIndent = v;
        } else if (w == "sb") {
            st.pf.dySpaceBefore = v < 0 ? 0 : v;
        } else if (w == "sa") {
            st.pf.dySpaceAfter = v < 0 ? 0 : v;
        } else if (w == "tx") {
            // Stops at zero or below, and those beyond MAX_TAB_STOPS, are ignored; the test also
            // keeps the index within rgxTabs.
            if (st.pf.cTabCount < MAX_TAB_STOPS && v > 0) st.pf.rgxTabs[st.pf.cTabCount++] = v;
        } else if (w == "trowd") {
            // Starts a new row definition: cells, gap and left edge of the previous row are
            // forgotten, and no border side is chosen yet.
            m_row = RichEditParagraph{};
            m_cell = RichEditCell{};
            m_side = -1;
        } else if (w == "trgaph") {
            m_row.cellGap = v;
        } else if (w == "trleft") {
            m_row.rowLeft = v;
        } else if (w == "clbrdrl" || w == "clbrdrt" || w == "clbrdrr" || w == "clbrdrb") {
            // Left, top, right, bottom are 0 to 3, the index into borders; kSide in
            // WriteParagraph() uses the same order.
            m_side = w == "clbrdrl" ? 0 : w == "clbrdrt" ? 1 : w == "clbrdrr" ? 2 : 3;
        } else if (w == "brdrt" || w == "brdrl" || w == "brdrb" || w == "brdrr" || w == "box" ||
                   w.compare(0, 6, "trbrdr") == 0) {
            // Has to be tested before the "brdr" prefix below, which would take \brdrt and the
            // like for styles. With no side chosen, the width and style words that follow leave
            // the cell alone.
            m_side = -1; // the paragraph's or the row's own borders
        } else if (w == "brdrw") {
            if (m_side >= 0) m_cell.borders[m_side].width = (SHORT)Clamp(n, 0, 255);
        } else if (w.compare(0, 4, "brdr") == 0 && w != "brdrcf") {
            if (m_side >= 0) m_cell.borders[m_side].style = BorderStyle(w);
        } else if (w == "cellx") {
            // \cellx ends a cell: the border words before it belong to this cell, and its number
            // is the cell's right edge. The next cell starts with no borders carried over.
            m_cell.right = v;
            if (m_row.cells.size() < kMaxCells) m_row.cells.push_back(m_cell);
            m_cell = RichEditCell{};
            m_side = -1;
        } else {
            return false;
        }
        return true;
    }
    // A style word that is not listed is drawn as a single line, so the border is kept even if its
    // exact look is not.
    static BYTE BorderStyle(const std::string& w)
    {
        if (w == "brdrnone" || w == "brdrnil") return RICHBORDER_NONE;
        if (w == "brdrdb") return RICHBORDER_DOUBLE;
        if (w == "brdrth") return RICHBORDER_THICK;
        if (w == "brdrdot") return RICHBORDER_DOTTED;
        if (w == "brdrdash" || w == "brdrdashsm") return RICHBORDER_DASHED;
        return RICHBORDER_SINGLE;
    }
    // Turns the file's indents into the rich edit's: \li720\fi-360 gives a start indent of 360 and
    // an offset of 360 for the lines after the first. WriteParagraph() does the reverse.
    PARAFORMAT2 ParaNow() const
    {
        PARAFORMAT2 pf = m_state.pf;
        pf.dxStartIndent = m_state.li + m_state.fi;
        pf.dxOffset = -m_state.fi;
        return pf;
    }

    // \pict: its kind, sizes and data (hex digits or \bin bytes).
    void PictureWord(const std::string& w, bool hasParam, int n)
    {
        RichEditPicture& p = m_pict;
        const LONG v = hasParam ? (LONG)Clamp(n, 0, kMaxTwips) : 0;
        if (w == "wmetafile") {
            p.kind = RICHPICT_WMF;
            // Mapping modes run from 1 (MM_TEXT) to 8 (MM_ANISOTROPIC), the latter being taken
            // when no number is given.
            p.mapMode = hasParam ? Clamp(n, 1, 8) : 8;
        } else if (w == "dibitmap") {
            p.kind = RICHPICT_DIB;
        } else if (w == "pngblip") {
            p.kind = RICHPICT_PNG;
        } else if (w == "emfblip" || w == "jpegblip" || w == "macpict" || w == "wbitmap" ||
                   w == "pmmetafile") {
            // EndPicture() drops any kind of 0 or less, so the data is read to its end but makes
            // no object.
            p.kind = -1; // kinds the rich edit does not keep
        } else if (w == "picw") {
            p.width = v;
        } else if (w == "pich") {
            p.height = v;
        } else if (w == "picwgoal") {
            p.goalWidth = v;
        } else if (w == "pichgoal") {
            p.goalHeight = v;
        } else if (w == "picscalex") {
            // In percent; without a number the picture keeps its size.
            p.scaleX = hasParam ? Clamp(n, 1, 10000) : 100;
        } else if (w == "picscaley") {
            p.scaleY = hasParam ? Clamp(n, 1, 10000) : 100;
        }
    }
    // Joins hex digits in twos, the first waiting in m_hexHi: '4' then 'd' adds the byte 0x4D.
    // Line breaks and spaces between digits are passed over.
    void PictureText(char c)
    {
        if (!IsHex(c)) return;
        if (m_hexHi < 0) {
            m_hexHi = HexValue(c);
        } else {
            m_pict.data += (char)(m_hexHi * 16 + HexValue(c));
            m_hexHi = -1;
        }
    }
    // A picture of a kind the rich edit keeps becomes one object character of the text.
    void EndPicture()
    {
        // m_state is the enclosing group's here, so a picture inside a skipped group is dropped as
        // well.
        if (m_state.dest != Dest::Text || m_pict.kind <= 0 || m_pict.data.empty()) return;
        auto ex = std::make_shared<RichExtra>();
        ex->picture = true;
        ex->pict = std::move(m_pict);
        m_pict = RichEditPicture{};
        m_fallback = 0;
        // The blank is a placeholder; what marks it as an object is the picture flag in its extra.
        Push(' ', m_state.cf, m_state.cf, ex);
    }

    // Character formatting: the plain words speak of every character, except that \f after
    // \loch or \hich names the single-byte font only; the associated words speak of the
    // double-byte characters when \dbch came last.
    void FormatWord(const std::string& w, bool hasParam, int n)
    {
        // A switch without a number is on: \b and \b1 set bold, \b0 clears it.
        const bool on = !hasParam || n != 0;
        FontType& ft = m_state.ft;
        if (w == "loch" || w == "hich") {
            // The choice is part of the group's state and holds until another such word or \plain.
            // In \loch\f0\hich\af0\dbch\af13, font 0 goes to cf, \af0 is dropped and font 13 goes
            // to dbcf.
            ft = FontType::Single;
        } else if (w == "dbch") {
            ft = FontType::Double;
        } else if (w == "rtlch") {
            ft = FontType::RightToLeft;
        } else if (w == "ltrch") {
            if (ft == FontType::RightToLeft) ft = FontType::Any;
        } else if (w == "plain") {
            m_state.cf = m_base;
            m_state.dbcf = m_base;
            ft = FontType::Any;
        } else if (w == "ab" || w == "ai" || w == "af" || w == "afs") {
            // Without the leading 'a' the word is its plain counterpart: \afs becomes fs, \ab
            // becomes b.
            if (ft == FontType::Double) CharWord(m_state.dbcf, w.substr(1), hasParam, n, on);
        } else if (w == "f" && ft == FontType::Single) {
            CharWord(m_state.cf, w, hasParam, n, on);
        } else if (w == "f" && ft == FontType::RightToLeft) {
            // the right-to-left font
        } else {
            CharWord(m_state.cf, w, hasParam, n, on);
            CharWord(m_state.dbcf, w, hasParam, n, on);
        }
    }

    // Applies one plain word to one format. A word it does not know changes nothing, so callers
    // may pass on any word.
    void CharWord(CHARFORMAT& cf, const std::string& w, bool hasParam, int n, bool on)
    {
        auto effect = [&](DWORD bit, bool set) {
            cf.dwEffects = set ? (cf.dwEffects | bit) : (cf.dwEffects & ~bit);
        };
        if (w == "b") {
            effect(CFE_BOLD, on);
        } else if (w == "i") {
            effect(CFE_ITALIC, on);
        } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash") {
            effect(CFE_UNDERLINE, on);
        } else if (w == "ulnone") {
            effect(CFE_UNDERLINE, false);
        } else if (w == "strike") {
            effect(CFE_STRIKEOUT, on);
        } else if (w == "super") {
            // Superscript and subscript exclude each other, so the other bit is cleared first;
            // \super0 therefore clears both.
            effect(CFE_SUBSCRIPT, false), effect(CFE_SUPERSCRIPT, on);
        } else if (w == "sub") {
            effect(CFE_SUPERSCRIPT, false), effect(CFE_SUBSCRIPT, on);
        } else if (w == "nosupersub") {
            effect(CFE_SUBSCRIPT | CFE_SUPERSCRIPT, false);
        } else if (w == "up") {
            cf.yOffset = (hasParam ? Clamp(n, 0, 32767) : 6) * 10;
        } else if (w == "dn") {
            cf.yOffset = -(hasParam ? Clamp(n, 0, 32767) : 6) * 10;
        } else if (w == "fs") {
            // Half points again: \fs24 gives a height of 240 twips, which is 12 points. A size of
            // 0 or less leaves the height as it was.
            if (hasParam && n > 0) cf.yHeight = Clamp(n, 1, 3276) * 10;
        } else if (w == "cf") {
            // Entry 0, a number outside the table and an entry with no components all mean the
            // automatic colour. In {\colortbl;\red255\green0\blue0;} the first ';' makes entry 0,
            // so \cf1 is red.
            if (hasParam && n > 0 && (size_t)n < m_colors.size() && m_colors[(size_t)n].set) {
                const Rgb& c = m_colors[(size_t)n];
                cf.crTextColor = RGB(c.r, c.g, c.b);
                effect(CFE_AUTOCOLOR, false);
            } else {
                cf.crTextColor = 0;
                effect(CFE_AUTOCOLOR, true);
            }
        } else if (w == "f") {
            if (hasParam)
                for (const auto& f : m_fonts)
                    if (f.first == n) {
                        // Cleared first so that no tail of a longer previous name stays behind. A
                        // font number not in the table leaves the format unchanged; of two entries
                        // with one number the first counts.
                        std::memset(cf.szFaceName, 0, LF_FACESIZE);
                        GbkCopyTruncate(cf.szFaceName, LF_FACESIZE, f.second.face.c_str());
                        cf.bCharSet = f.second.charset;
                        cf.bPitchAndFamily = f.second.pitchAndFamily;
                        break;
                    }
        }
    }

    // The style sheet: {\sN ...name;} entries (also \csN, \dsN, \tsN) with their words.
    void StyleSheetWord(const std::string& w, bool hasParam, int n)
    {
        if (w == "s" || w == "cs" || w == "ds" || w == "ts") {
            if (!hasParam) return;
            // A further id within the same group ends the entry before it, so two entries cannot
            // run together.
            if (m_state.styleId >= 0) EndStyle();
            m_state.styleId = n;
            m_style = Style{};
            m_style.id = n;
        } else if (w == "sbasedon") {
            // Kept apart from the words because ApplyStyle() has to replay the base before them.
            if (hasParam) m_style.basedOn = n;
        } else if (m_state.styleId >= 0 && m_style.words.size() < kMaxStyleWords && w != "snext" &&
                   w != "slink" && w != "additive") {
            m_style.words.push_back(StyleWord{w, hasParam, n});
        }
    }
    void EndStyle()
    {
        if (m_styles.size() < kMaxTable) m_styles.push_back(std::move(m_style));
        m_style = Style{};
        // Marks the entry as done, so the '}' after its ';' does not add an empty one.
        m_state.styleId = -1;
    }
    // Replays a style's formatting words, its base style's first (to a bounded depth); the
    // words make no text.
    void ApplyStyle(int id, int depth)
    {
        // Ends a circle of styles that name each other as base, which would otherwise recurse
        // without end.
        if (depth > 8) return;
        for (const Style& st : m_styles)
            if (st.id == id) {
                // The base goes first so that the style's own words override it: with \b in the
                // base and \b0 in the style, the result is not bold.
                if (st.basedOn >= 0 && st.basedOn != id) ApplyStyle(st.basedOn, depth + 1);
                // FormatWord() adds neither text nor styles, so m_styles does not change under
                // this loop.
                for (const StyleWord& sw : st.words)
                    if (sw.word != "s" && sw.word != "cs") FormatWord(sw.word, sw.hasParam, sw.n);
                return;
            }
    }

    void FontWord(const std::string& w, bool hasParam, int n)
    {
        if (w == "f" && hasParam) {
            if (m_state.fontId >= 0) EndFont();
            m_state.fontId = n;
            m_font = Font{};
        } else if (w == "fcharset" && hasParam) {
            m_font.charset = (BYTE)Clamp(n, 0, 255);
        } else if (w == "fprq" && hasParam) {
            // Replaces the pitch and keeps the family: after \froman, \fprq2 makes 0x12 of 0x10.
            m_font.pitchAndFamily = (BYTE)((m_font.pitchAndFamily & 0xF0) | (Clamp(n, 0, 3)));
        } else {
            for (const Family& f : kFamilies)
                if (w == f.word)
                    m_font.pitchAndFamily = (BYTE)((m_font.pitchAndFamily & 0x0F) | f.bits);
        }
    }
    void EndFont()
    {
        // The number is stored with the font because \f looks entries up by number, not by
        // position; numbers may have gaps.
        if (m_fonts.size() < kMaxTable) m_fonts.emplace_back(m_state.fontId, m_font);
        m_state.fontId = -1;
        m_font = Font{};
    }

    void Unicode(int n)
    {
        WCHAR wc = (WCHAR)(n < 0 ? n + 65536 : n);
        char mb[8] = "";
        // A surrogate is half a character and cannot be converted alone, so it becomes '?', like a
        // character that yields no bytes.
        const int len =
            (wc >= 0xD800 && wc <= 0xDFFF)
                ? 0
                : WideCharToMultiByte(CP_ACP, 0, &wc, 1, mb, (int)sizeof mb, nullptr, nullptr);
        if (len <= 0) {
            Byte('?');
        } else {
            for (int i = 0; i < len; ++i) Byte(mb[i]);
        }
        m_fallback = m_state.uc;
    }

    // Takes plain characters of the input. In the tables a ';' ends an entry; in the text it is a
    // character like the rest.
    void Text(char c)
    {
        if (m_state.dest == Dest::Picture) return PictureText(c);
        if (m_state.dest == Dest::FontTable) {
            if (c == ';') {
                if (m_state.fontId >= 0) EndFont();
            } else if (m_font.face.size() < 256) {
                // The limit keeps a table without ';' from growing the name without bound.
                m_font.face += c;
            }
            return;
        }
        if (m_state.dest == Dest::StyleSheet) {
            if (c == ';' && m_state.styleId >= 0) EndStyle();
            // The name of a style is not kept; styles are found by number.
            return;
        }
        if (m_state.dest == Dest::ColorTable) {
            if (c == ';' && m_colors.size() < kMaxTable) {
                m_colors.push_back(m_color);
                m_color = Rgb{};
            }
            return;
        }
        Byte(c);
    }

    // A byte of text: skipped while the fallback of a \u lasts.
    void Byte(char c)
    {
        // Escaped bytes of a font name arrive here without passing the ';' test in Text(), so \'3b
        // can be part of a name. RtfWrite() relies on this when it escapes ';'.
        if (m_state.dest == Dest::FontTable) {
            if (m_font.face.size() < 256) m_font.face += c;
            return;
        }
        if (m_state.dest != Dest::Text) return;
        if (m_fallback > 0) {
            // Fallback is counted in bytes, so a \'hh escape uses up one, just as a plain
            // character does.
            --m_fallback;
            return;
        }
        // The paragraph marks are not affected: Paragraph() calls Push() directly.
        if ((unsigned char)c < 0x20 && c != '\t') return; // no control bytes in the text
        Push(c, m_state.cf, m_state.dbcf, nullptr);
    }
    // The one place where text grows. Text, both format lists and extra gain one element together,
    // and Finish() depends on their sharing an index.
    void Push(char c, const CHARFORMAT& cf, const CHARFORMAT& dbcf, RichExtraPtr ex)
    {
        m_out.text += c;
        m_out.fmt.push_back(cf);
        m_dbfmt.push_back(dbcf);
        m_out.extra.push_back(std::move(ex));
    }

    // A paragraph mark with the paragraph's format (and the row's cells for \row).
    void Paragraph(bool row)
    {
        // A paragraph word in a table or skipped group makes no mark.
        if (m_state.dest != Dest::Text) return;
        m_fallback = 0;
        RichExtraPtr ex;
        const PARAFORMAT2 pf = ParaNow();
        // A default paragraph gets no extra; a row gets one even with default formats, as it has
        // to carry the cells.
        if (row || !RichSameParaFormat(pf, RichDefaultParaFormat())) {
            auto para = std::make_shared<RichExtra>();
            para->para.format = pf;
            if (row) {
                // Copied from the latest \trowd, so a \row without a definition of its own repeats
                // the previous one.
                para->para.rowLeft = m_row.rowLeft;
                para->para.cellGap = m_row.cellGap;
                para->para.cells = m_row.cells;
                RichMarkRow(para->para);
            }
            ex = para;
        }
        // The extra is attached to the '\r'; the '\n' completes the mark and has none.
        Push('\r', m_state.cf, m_state.cf, ex);
        Push('\n', m_state.cf, m_state.cf, nullptr);
    }

    // A lead byte without its trail (a damaged or cut pair) becomes '?'.
    void Finish()
    {
        std::string& t = m_out.text;
        for (size_t i = 0; i < t.size(); ++i) {
            const unsigned char b = (unsigned char)t[i];
            if (b < 0x81 || b == 0xFF) {
                // Neither 0x80 nor 0xFF can start a GBK pair.
                if (b == 0x80 || b == 0xFF) t[i] = '?';
                continue;
            }
            // The last byte has no follower; 0 stands in and fails the range test. D6 D0 is a
            // pair, while in D6 0D the D6 becomes '?' and 0D is looked at by itself, so a
            // paragraph mark is not taken for a trail.
            const unsigned char trail = i + 1 < t.size() ? (unsigned char)t[i + 1] : 0;
            if (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) {
                // a pair takes the double-byte format of its lead byte
                m_out.fmt[i] = m_out.fmt[i + 1] = m_dbfmt[i];
                // Steps over the trail, which may look like a lead byte itself.
                ++i;
            } else {
                t[i] = '?';
            }
        }
    }

    static bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static bool IsHex(char c)
    {
        return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }
    // Expects a character that IsHex() accepts. Setting 0x20 makes letters lower case: 'F' becomes
    // 'f', which gives 15.
    static int HexValue(char c) { return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

    struct Rgb {
        BYTE r = 0, g = 0, b = 0;
        bool set = false;
    };

    // The next byte to read; it is compared with m_end before each read.
    const char* m_p;
    const char* m_end;
    CHARFORMAT m_base;
    State m_state;
    std::vector<State> m_stack;
    size_t m_flat = 0;
    bool m_skipNextDest = false;
    int m_fallback = 0;
    std::vector<std::pair<int, Font>> m_fonts;
    // The entry being read; EndFont() moves on to a fresh one. m_style and m_color serve their
    // tables in the same way.
    Font m_font;
    std::vector<Style> m_styles;
    Style m_style;
    std::vector<CHARFORMAT> m_dbfmt; // the double-byte format of each byte of text
    std::vector<Rgb> m_colors;
    Rgb m_color;
    RtfText m_out;
    RichEditParagraph m_row; // the row definition (\trowd ... \cellx) in force
    RichEditCell m_cell;     // the cell being defined
    int m_side = -1;         // the cell border the border words speak of
    RichEditPicture m_pict;
    // The first digit of a byte of picture data, or -1 when none is waiting.
    int m_hexHi = -1;
    bool m_haveDocEnd = false;
    PARAFORMAT2 m_docEndPf{};
};

// Adds no delimiter after the number, so the caller must follow it with a backslash, a brace, a
// space or a line break; a digit of text would extend the number.
void AppendNumber(std::string& out, const char* word, long v)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "\\%s%ld", word, v);
    out += buf;
}

} // namespace

RtfText RtfRead(const char* data, size_t size, const CHARFORMAT& base)
{
    return Reader(data, size, base).Run();
}

namespace {

void AppendHex(std::string& out, const std::string& data)
{
    static const char kHex[] = "0123456789abcdef";
    for (size_t i = 0; i < data.size(); ++i) {
        // Breaks the line before every 64 bytes (128 digits), the first included. That first break
        // also parts the data from the last size word, whose number would otherwise run on into
        // the digits.
        if (i % 64 == 0) out += "\r\n";
        const unsigned char c = (unsigned char)data[i];
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
}

void WritePicture(std::string& out, const RichEditPicture& p)
{
    out += "{\\pict";
    if (p.kind == RICHPICT_WMF)
        AppendNumber(out, "wmetafile", p.mapMode);
    else if (p.kind == RICHPICT_DIB)
        out += "\\dibitmap0";
    else
        out += "\\pngblip";
    // The sizes are always written, while goal sizes of 0 and scales of 100 percent are left out.
    AppendNumber(out, "picw", p.width);
    AppendNumber(out, "pich", p.height);
    if (p.goalWidth) AppendNumber(out, "picwgoal", p.goalWidth);
    if (p.goalHeight) AppendNumber(out, "pichgoal", p.goalHeight);
    if (p.scaleX != 100) AppendNumber(out, "picscalex", p.scaleX);
    if (p.scaleY != 100) AppendNumber(out, "picscaley", p.scaleY);
    AppendHex(out, p.data);
    out += "}";
}

// \pard and what differs from the default paragraph; a table row's definition first.
void WriteParagraph(std::string& out, const RichEditParagraph* para)
{
    out += "\\pard";
    // No paragraph data means the default format, for which \pard is enough.
    if (!para) return;
    const PARAFORMAT2& pf = para->format;
    if (!para->cells.empty()) {
        out += "\\trowd";
        AppendNumber(out, "trgaph", para->cellGap);
        AppendNumber(out, "trleft", para->rowLeft);
        static const char* const kSide[4] = {"l", "t", "r", "b"};
        // Indexed by the border's style, so the order must follow the RICHBORDER_ values; styles
        // beyond the last are passed over below.
        static const char* const kStyle[] = {"brdrnone", "brdrs",   "brdrdb",
                                             "brdrth",   "brdrdot", "brdrdash"};
        // Borders come before the \cellx of their cell, since that word completes the cell when
        // read.
        for (const RichEditCell& c : para->cells) {
            for (int side : {1, 0, 3, 2}) {
                const RichEditBorder& b = c.borders[side];
                if (!b.style || b.style > RICHBORDER_DASHED) continue;
                out += std::string("\\clbrdr") + kSide[side] + "\\" + kStyle[b.style];
                if (b.width) AppendNumber(out, "brdrw", b.width);
            }
            AppendNumber(out, "cellx", c.right);
        }
        out += "\\intbl";
    }
    if (pf.wAlignment == PFA_CENTER) out += "\\qc";
    if (pf.wAlignment == PFA_RIGHT) out += "\\qr";
    if (pf.wAlignment == PFA_JUSTIFY) out += "\\qj";
    // The reverse of ParaNow(): start indent 360 with offset 360 is written as \fi-360\li720.
    if (pf.dxOffset) AppendNumber(out, "fi", -pf.dxOffset);
    if (pf.dxStartIndent + pf.dxOffset) AppendNumber(out, "li", pf.dxStartIndent + pf.dxOffset);
    if (pf.dxRightIndent) AppendNumber(out, "ri", pf.dxRightIndent);
    if (pf.dySpaceBefore) AppendNumber(out, "sb", pf.dySpaceBefore);
    if (pf.dySpaceAfter) AppendNumber(out, "sa", pf.dySpaceAfter);
    if (para->cells.empty())
        for (int i = 0; i < pf.cTabCount && i < MAX_TAB_STOPS; ++i)
            AppendNumber(out, "tx", pf.rgxTabs[i]);
}

} // namespace

// Writes the bytes from a up to a + n, which must lie within the text; fmt and extra are indexed
// alongside it. The body is built first because that is what fills the font and colour tables,
// which stand before it in the output. With n of 0 the result is a document with no text.
std::string RtfWrite(const EditData& d, size_t a, size_t n)
{
    const std::string& text = d.text;
    const std::vector<CHARFORMAT>& fmt = d.fmt;
    // The tables: one font per face, charset and family; one colour per explicit colour.
    std::vector<const CHARFORMAT*> fonts;
    std::vector<COLORREF> colors;
    // Returns the position of a matching font, adding it if new. The list holds pointers into
    // d.fmt, so d must stay unchanged until the tables are written.
    auto fontIndex = [&](const CHARFORMAT& cf) {
        for (size_t i = 0; i < fonts.size(); ++i)
            if (std::strncmp(fonts[i]->szFaceName, cf.szFaceName, LF_FACESIZE) == 0 &&
                fonts[i]->bCharSet == cf.bCharSet &&
                fonts[i]->bPitchAndFamily == cf.bPitchAndFamily)
                return (long)i;
        fonts.push_back(&cf);
        return (long)fonts.size() - 1;
    };
    auto colorIndex = [&](const CHARFORMAT& cf) {
        // Number 0 is the automatic colour; explicit colours count from 1 to match the empty entry
        // that opens the table.
        if (cf.dwEffects & CFE_AUTOCOLOR) return 0L;
        for (size_t i = 0; i < colors.size(); ++i)
            if (colors[i] == cf.crTextColor) return (long)i + 1;
        colors.push_back(cf.crTextColor);
        return (long)colors.size();
    };
    std::string body;
    const CHARFORMAT* last = nullptr;
    const RichEditParagraph* para = nullptr;
    bool paraStart = true;
    const size_t end = a + n;
    for (size_t i = a; i < end; ++i) {
        if (paraStart) {
            // Looked up once at the start of a paragraph and used up to its mark, also for
            // choosing between \cell and \tab.
            para = RichParagraphAt(&d, i);
            WriteParagraph(body, para);
            body += ' ';
            paraStart = false;
        }
        const CHARFORMAT& cf = fmt[i];
        // A new run starts only where the format changes; last carries over paragraph marks, as
        // \pard resets no character format.
        if (!last || !EditSameFormat(*last, cf)) {
            last = &cf;
            // Back to the base format first, so only the effects that are on need a word.
            body += "\\plain";
            AppendNumber(body, "f", fontIndex(cf));
            // Twips to half points, the reverse of the reader: 240 is written as \fs24.
            AppendNumber(body, "fs", (long)(cf.yHeight / 10));
            AppendNumber(body, "cf", colorIndex(cf));
            if (cf.dwEffects & CFE_BOLD) body += "\\b";
            if (cf.dwEffects & CFE_ITALIC) body += "\\i";
            if (cf.dwEffects & CFE_UNDERLINE) body += "\\ul";
            if (cf.dwEffects & CFE_STRIKEOUT) body += "\\strike";
            if (cf.dwEffects & CFE_SUPERSCRIPT) body += "\\super";
            if (cf.dwEffects & CFE_SUBSCRIPT) body += "\\sub";
            if (cf.yOffset > 0) AppendNumber(body, "up", (long)(cf.yOffset / 10));
            if (cf.yOffset < 0) AppendNumber(body, "dn", (long)(-cf.yOffset / 10));
            // Ends the last control word; the reader takes this space as part of it, not as text.
            body += ' ';
        }
        const bool row = para && !para->cells.empty();
        const unsigned char c = (unsigned char)text[i];
        // Tested before the character, which is just the placeholder of the object.
        if (d.extra[i] && d.extra[i]->picture) {
            WritePicture(body, d.extra[i]->pict);
        } else if (c == '\r' || c == '\n') {
            // "\r\n" is one mark, so the '\n' is stepped over, but not past the end of the range.
            // A single '\r' or '\n' is a mark too.
            if (c == '\r' && i + 1 < end && text[i + 1] == '\n') ++i;
            body += row ? "\\row\r\n" : "\\par\r\n";
            paraStart = true;
        } else if (c == '\t') {
            body += row ? "\\cell " : "\\tab ";
        } else if (c == '\\' || c == '{' || c == '}') {
            body += '\\';
            body += (char)c;
        } else if (c >= 0x80) {
            char buf[8];
            // Escaped byte by byte, which keeps the file ASCII: the pair D6 D0 becomes \'d6\'d0,
            // and Finish() joins it again on reading.
            std::snprintf(buf, sizeof buf, "\\'%02x", c);
            body += buf;
        } else {
            body += (char)c;
        }
    }
    // Code page 936 is GBK, which the \'hh bytes of names and text are in.
    std::string out = "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl";
    for (size_t i = 0; i < fonts.size(); ++i) {
        AppendNumber(out, "f", (long)i);
        const BYTE family = fonts[i]->bPitchAndFamily & 0xF0;
        // Family bits that match no entry get no word.
        for (const Family& f : kFamilies)
            if (f.bits == family) out += std::string("\\") + f.word;
        AppendNumber(out, "fprq", (long)(fonts[i]->bPitchAndFamily & 0x03));
        AppendNumber(out, "fcharset", (long)fonts[i]->bCharSet);
        out += ' ';
        for (const char* p = fonts[i]->szFaceName; *p && p < fonts[i]->szFaceName + LF_FACESIZE;
             ++p) {
            const unsigned char c = (unsigned char)*p;
            // A bare ';' would end the entry and braces or a backslash would be read as markup, so
            // they are written as \'hh along with the bytes above ASCII.
            if (c >= 0x80 || c == ';' || c == '\\' || c == '{' || c == '}') {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\'%02x", c);
                out += buf;
            } else {
                out += (char)c;
            }
        }
        out += ";";
    }
    // The ';' right after the word is the empty entry 0, the automatic colour, which shifts the
    // explicit ones to 1 and up.
    out += "}{\\colortbl;";
    for (COLORREF c : colors) {
        AppendNumber(out, "red", (long)GetRValue(c));
        AppendNumber(out, "green", (long)GetGValue(c));
        AppendNumber(out, "blue", (long)GetBValue(c));
        out += ';';
    }
    out += "}\r\n";
    out += body;
    out += "}\r\n";
    return out;
}

} // namespace v3d_internal
