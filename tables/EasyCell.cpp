/*
 * Binds table cells to variables of the host and converts between them and the text on screen.
 * m_nValueType decides how m_pValue is read: 0 int, 1 float, 2 text, 4 an on/off int, 5 double;
 * type 3 shows the fixed m_strTiShi. GetDispString turns the variable into text, DealChangeData
 * stores entered text back, and GetResponseReact tests the variable against a rule to choose a
 * state. A CETControl reached through m_pControl supplies a choice list and its combo window. Both
 * text directions may use the converter from GangJinObj, whose settings are shared and so are set
 * again before use.
 */
#include "tables/EasyCell.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "foundation/Reporter.h"
#include "foundation/Scanner.h"
#include "platform/core/Gbk.h"
#include "tables/TabEdit.h"
#include "tables/TableMsg.h"

// ---- Shared lists --------------------------------------------------------------------------

CETControl::~CETControl()
{
    m_nType = 0;
    // The combo window belongs to this control, which deletes it here and when CreateCombo
    // replaces it.
    delete m_pCombo;
    m_pCombo = nullptr;
    m_arItem.RemoveAll();
    m_arValue.RemoveAll();
    m_arBmpID.RemoveAll();
}

// Makes the combo for type 1 (texts) or type 2 (bitmaps); other types leave m_pCombo null. The
// answer is 1 in each case, so callers have to look at m_pCombo itself.
int CETControl::CreateCombo(CWnd* parent, int rowHeight)
{
    // A live window under the same parent is reused as it is; this call does not refill it from
    // the arrays.
    if (m_pCombo && m_pCombo->m_hWnd && ::IsWindow(m_pCombo->m_hWnd) &&
        m_pCombo->GetParent() == parent)
        return 1;
    delete m_pCombo;
    m_pCombo = nullptr;
    if (!parent || !parent->m_hWnd) return 1;
    const int h = rowHeight > 0 ? rowHeight : 1;
    CRect rc(0, 0, h, h);
    if (m_nType == 1) {
        CTabCombo* combo = new CTabCombo;
        // An editable list gets CBS_DROPDOWN, which accepts typed text; the other style only lets
        // the user pick.
        DWORD style =
            WS_CHILD | WS_VSCROLL | WS_TABSTOP | (m_bEditable ? CBS_DROPDOWN : CBS_DROPDOWNLIST);
        combo->Create(style, rc, parent, 0);
        combo->m_bEditCombo = m_bEditable;
        for (int i = 0; i < m_arItem.GetSize(); ++i) combo->AddString(m_arItem[i]);
        m_pCombo = combo;
    } else if (m_nType == 2) {
        CTabBmpCombo* combo = new CTabBmpCombo;
        combo->Create(WS_CHILD | WS_VSCROLL | WS_TABSTOP | CBS_OWNERDRAWFIXED | CBS_DROPDOWNLIST,
                      rc, parent, 0);
        for (int i = 0; i < m_arBmpID.GetSize(); ++i) {
            int index = combo->AddBitmapItem((DWORD)m_arBmpID[i]);
            CBitmap bmp;
            BITMAP bm{};
            if (bmp.LoadBitmap((UINT)m_arBmpID[i]) && bmp.GetBitmap(&bm))
                combo->SendMessage(CB_SETITEMHEIGHT, (WPARAM)index, (LPARAM)bm.bmHeight);
        }
        m_pCombo = combo;
    }
    return 1;
}

// ---- Cells ---------------------------------------------------------------------------------

CETCell::~CETCell()
{
    // The array holds plain pointers that the cell owns. The cast matters: without the type,
    // delete would not run the destructor that frees the rule string.
    for (int i = 0; i < m_arReact.GetSize(); ++i) delete (CETReact*)m_arReact[i];
    m_arReact.RemoveAll();
}

// Puts the cell back to its defaults. The host's variable and the CETControl are only let go, not
// changed or deleted, while the reactions are owned and freed.
void CETCell::Reset()
{
    m_strText.Empty();
    m_nFlag = 2;
    m_bMultiLine = 0;
    m_pNotifyWnd = nullptr;
    m_nHang = 1;
    m_nLie = 1;
    m_pControl = nullptr;
    m_nValueType = 0;
    m_bButton = 0;
    m_nButtonID = 0;
    m_bCString = 0;
    // A factor of 1 shows the variable just as it is stored.
    m_fUnit = 1.0f;
    m_crText = 0xFFFFFFFF;
    m_crBk = 0xFFFFFFFF;
    m_nCheckImage[0] = m_nCheckImage[1] = 0;
    m_pValue = nullptr;
    m_strFormat.Empty();
    m_strSelectList.Empty();
    m_nState = ETCS_EDIT;
    // Wide enough to act as no limit; an int cell is still cut to the int range on commit.
    m_fMin = -1e30f;
    m_fMax = 1e30f;
    for (int i = 0; i < m_arReact.GetSize(); ++i) delete (CETReact*)m_arReact[i];
    m_arReact.SetSize(0);
    m_strTiShi.Empty();
    m_ptTiShiShift = POINT{0, 0};
    m_pModFlag = nullptr;
    m_strCheckOff.Empty();
    m_strCheckOn.Empty();
    m_nTiShiBmp = 0;
    // Neither 1 nor 2, so no text passes through the converter.
    m_nGangJinMode = -1;
    m_nGangJinPara1 = 0;
    m_nGangJinPara2 = 2;
    m_nGangJinPara3 = 2;
    m_strTiShiAdd.Empty();
    m_strSelectAdd.Empty();
    m_bUnderLine = 0;
    // Zero means the buffer size is unknown, and StoreText then copies without cutting.
    m_nBufSize = 0;
}

int CETCell::SetState(ETCELL_STATE state)
{
    // A type 3 cell keeps its state, yet the answer is still 1.
    if (m_nValueType != 3) m_nState = state;
    return 1;
}
namespace {
// A setter's work: the field takes the value; setters answer 1.
template <typename T, typename V>
int Set(T& field, const V& value)
{
    field = value;
    return 1;
}
} // namespace

int CETCell::SetButton(int flag, int id)
{
    Set(m_bButton, flag);
    return Set(m_nButtonID, id);
}
int CETCell::SetLimit(float min, float max)
{
    Set(m_fMin, min);
    return Set(m_fMax, max);
}
int CETCell::SetFormat(const char* format)
{
    // Null becomes an empty format, which makes the formatting functions fall back to their plain
    // form.
    return Set(m_strFormat, format ? format : "");
}
int CETCell::SetTiShi(CString text)
{
    return Set(m_strTiShi, text);
}
int CETCell::SetTiShi_BMP(UINT bitmapId)
{
    return Set(m_nTiShiBmp, bitmapId);
}
int CETCell::SetSelectList(CString list)
{
    return Set(m_strSelectList, list);
}
int CETCell::SetSelectList(int n, CString* items)
{
    m_strSelectList.Empty();
    // The last item gets a comma too: "A" and "B" give "A,B,". A null array leaves the list empty.
    for (int i = 0; items && i < n; ++i) m_strSelectList += items[i] + ",";
    return 1;
}
int CETCell::SetModFlag(int* flag)
{
    // The flag stays the host's and must outlive its use here: GetDispString shows nothing while
    // it is 0, and DealChangeData sets it to 1.
    return Set(m_pModFlag, flag);
}
int CETCell::SetTextColor(COLORREF color)
{
    return Set(m_crText, color);
}
int CETCell::SetBkColor(COLORREF color)
{
    return Set(m_crBk, color);
}

// Zero marks a kind without a fixed-size number, such as text, and CopyValue then copies no bytes.
size_t v3d_internal::NumberSize(int kind)
{
    switch (kind) {
    case 0:
    case 4: return sizeof(int);
    case 1: return sizeof(float);
    case 5: return sizeof(double);
    default: return 0;
    }
}

// The caller takes ownership; AddReact hands the object to the cell's array, which deletes it.
CETReact* v3d_internal::NewReact(ETCELL_REACT kind, int p1, int p2, int p3, const char* rule)
{
    CETReact* r = new CETReact;
    r->m_nReact = kind;
    r->m_nPara1 = p1;
    r->m_nPara2 = p2;
    r->m_nPara3 = p3;
    r->m_strRule = rule ? rule : "";
    return r;
}

int CETCell::AddReact(ETCELL_REACT kind, int p1, int p2, int p3)
{
    // Kinds in this range go to the overload with a rule, here an empty one, and p3 is dropped.
    // The test relies on the order of the enumerators.
    if (kind >= ETCR_HANGSTATE && kind <= ETCR_CELLSTATE) return AddReact(kind, p1, p2, "");
    m_arReact.Add(v3d_internal::NewReact(kind, p1, p2, p3, nullptr));
    return 1;
}

int CETCell::AddReact(ETCELL_REACT kind, int p1, int p2, const char* rule)
{
    m_arReact.Add(v3d_internal::NewReact(kind, p1, p2, 0, rule));
    return 1;
}

// Reads the variable as a CString or as a zero-terminated buffer, according to m_bCString; the
// value type is not checked, so callers do that first.
CString CETCell::GetText() const
{
    if (!m_pValue) return CString();
    if (m_bCString) return *(CString*)m_pValue;
    return CString((const char*)m_pValue);
}

void CETCell::StoreText(const CString& text)
{
    if (!m_pValue) return;
    if (m_bCString) {
        *(CString*)m_pValue = text;
        return;
    }
    int n = text.GetLength();
    // The size includes the terminating zero, so a buffer of 6 holds 5 bytes of text.
    if (m_nBufSize > 0 && n > m_nBufSize - 1) {
        // Cut at the last whole character that fits.
        const char* s = text;
        const char* end = s + n;
        const char* p = s;
        while (p < end) {
            int len = GbkCharLen(p, end);
            // With a buffer of 6 and three two-byte characters, the third would end at byte 6,
            // past 5, so 4 bytes are kept and no character is split.
            if (p + len - s > m_nBufSize - 1) break;
            p += len;
        }
        n = (int)(p - s);
    }
    std::memmove(m_pValue, (const char*)text, (size_t)n);
    ((char*)m_pValue)[n] = 0;
}

namespace {

// A host's format is used only when it holds exactly one conversion of the value's kind
// (flags, width and precision allowed); any other format would read arguments that are not
// there, so the value is then formatted plainly.
bool FormatFits(const char* f, const char* letters, bool allowL)
{
    // For a real value "%.2f mm" fits. "%d" has the wrong letter, "%f/%f" two conversions and
    // "100%%" none, so these are refused.
    int conversions = 0;
    for (const char* p = f; *p; ++p) {
        if (*p != '%') continue;
        if (p[1] == '%') {
            ++p;
            continue;
        }
        ++p;
        while (*p && std::strchr("-+ #0", *p)) ++p;
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9') ++p;
        }
        // With printf "%lf" means the same as "%f", so reals may have the l; "%ld" would read a
        // long where an int is passed.
        if (allowL && *p == 'l') ++p;
        // This also refuses a percent sign at the very end and a "*" width, which would take an
        // extra argument.
        if (!*p || !std::strchr(letters, *p)) return false;
        ++conversions;
    }
    return conversions == 1;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
template <typename T>
CString FormatValue(const CString& format, T v, const char* letters, bool allowL, const char* plain)
{
    CString s;
    s.Format(FormatFits(format, letters, allowL) ? (const char*)format : plain, v);
    return s;
}
#pragma GCC diagnostic pop

CString FormatNumber(const CString& format, double v)
{
    return FormatValue(format, v, "fFeEgG", true, "%g");
}

CString FormatInt(const CString& format, int v)
{
    return FormatValue(format, v, "diuxXoc", false, "%d");
}

int ClampToInt(double x)
{
    // Only NaN differs from itself. It becomes 0, and the range tests come before the cast because
    // casting a double outside the int range is undefined. In range the fraction is dropped: -3.9
    // gives -3.
    if (!(x == x)) return 0;
    if (x >= (double)INT_MAX) return INT_MAX;
    if (x <= (double)INT_MIN) return INT_MIN;
    return (int)x;
}

// The number a float or double cell shows: the variable times the unit factor, multiplied in
// the variable's own precision.
double ShownReal(const CETCell& c)
{
    if (c.m_nValueType == 1) return (double)(*(const float*)c.m_pValue * c.m_fUnit);
    return *(const double*)c.m_pValue * c.m_fUnit;
}

// Stores x / unit into a float or double variable; false, storing nothing, when the factor is 0
// or the quotient is not a finite number of the variable's type.
template <typename T>
bool StoreQuotient(void* var, double x, float unit)
{
    // Undoes the factor used for showing: with a unit of 1000 a variable of 2.5 shows 2500, and
    // entering 2500 stores 2.5.
    if (unit == 0.0f) return false;
    const double q = x / unit;
    // Checked before the cast: 1e39 is a finite double but beyond the largest float.
    if (!std::isfinite(q) || std::fabs(q) > (double)std::numeric_limits<T>::max()) return false;
    *(T*)var = (T)q;
    return true;
}

bool StoreReal(CETCell& c, double x)
{
    if (c.m_nValueType == 1) return StoreQuotient<float>(c.m_pValue, x, c.m_fUnit);
    return StoreQuotient<double>(c.m_pValue, x, c.m_fUnit);
}

} // namespace

// Builds the text without writing to the variable. A missing variable and the state ETCS_NONE
// answer at once; an editable list is treated like no list, since its cell may hold text outside
// the items.
CString CETCell::GetDispString()
{
    if (!m_pValue) return m_nValueType == 3 ? m_strTiShi : CString();
    if (m_nState == ETCS_NONE) return "---";
    CString out;
    CETControl* list = m_pControl;
    if (list && !list->m_bEditable) {
        const int n = (int)list->m_arItem.GetSize();
        const bool values = list->m_arValue.GetSize() > 0;
        switch (m_nValueType) {
        case 0: {
            int v = *(int*)m_pValue;
            if (!values) {
                // Without values the variable is the item's index, clamped for showing only: with
                // 3 items, 7 shows item 2 and -1 shows item 0.
                if (n > 0) out = list->m_arItem[v < 0 ? 0 : (v >= n ? n - 1 : v)];
            } else {
                // Shows the item whose paired value equals the variable. If several match the last
                // one wins, and if none does the text is empty.
                for (int i = 0; i < n && i < list->m_arValue.GetSize(); ++i)
                    if (std::atol(list->m_arValue[i]) == v) out = list->m_arItem[i];
            }
            break;
        }
        case 1:
        case 5:
            // A value that matches no item still shows itself; the variable is left alone.
            out = FormatNumber(m_strFormat, ShownReal(*this));
            break;
        case 2: {
            out = GetText();
            if (values) {
                // The comparison uses a copy, because out may already have been replaced by an
                // item's text during the loop.
                CString own = out;
                for (int i = 0; i < list->m_arValue.GetSize() && i < n; ++i)
                    if (list->m_arValue[i] == own) out = list->m_arItem[i];
            }
            // Without values a text that is no item shows itself: showing never writes.
            break;
        }
        default: break;
        }
    } else {
        switch (m_nValueType) {
        case 4: out = *(int*)m_pValue ? m_strCheckOn : m_strCheckOff; break;
        case 0: out = FormatInt(m_strFormat, *(int*)m_pValue); break;
        case 1:
        case 5: out = FormatNumber(m_strFormat, ShownReal(*this)); break;
        case 2: {
            out = GetText();
            CGangJinBase* gj = v3d_internal::GangJinObj();
            if (m_nGangJinMode == 1 && gj) {
                // Shown in the converter's form; the variable is normalised on commit only.
                CString text = out;
                v3d_internal::PrepareGangJin(gj, m_nGangJinPara1, m_nGangJinPara2);
                int r = gj->FromString_KnowReinID(text);
                if (m_nGangJinPara3 == 1) gj->m_nGangJin6 = 0;
                // A text not recognised with its ID (-1) is read by FromString instead, and
                // m_nGangJin2 is then set from the cell again before ToString uses the converter.
                if (r == -1) {
                    gj->FromString(text);
                    gj->m_nGangJin2 = m_nGangJinPara2;
                }
                out = gj->ToString(0);
            }
            break;
        }
        default: out = m_strTiShi; break;
        }
    }
    if (m_pModFlag && *m_pModFlag == 0) out.Empty();
    return out;
}

// Stores entered text in the variable. The answer 0 means there is no variable; 1 does not prove
// that a value was stored, since text that is refused leaves the old value in place. Type 4 cells
// are not written here.
int CETCell::DealChangeData(CString text)
{
    if (!m_pValue) return 0;
    CETControl* list = m_pControl;
    // In a closed list only the exact text of an item is accepted, the first one if texts repeat,
    // and m_fMin and m_fMax are not applied.
    if (list && !list->m_bEditable) {
        int index = -1;
        for (int i = 0; i < list->m_arItem.GetSize(); ++i)
            if (list->m_arItem[i] == text) {
                index = i;
                break;
            }
        if (index >= 0) {
            // The values may be fewer than the items. An item without one stores its index in an
            // int cell or its own text in a text cell.
            const bool values = index < list->m_arValue.GetSize();
            switch (m_nValueType) {
            case 0:
                *(int*)m_pValue = values ? (int)std::atol(list->m_arValue[index]) : index;
                break;
            case 1:
            // Real cells read the item's text as the number and ignore the paired values.
            case 5: StoreReal(*this, std::atof(text)); break;
            case 2: StoreText(values ? list->m_arValue[index] : text); break;
            default: break;
            }
        }
    } else if (m_nValueType == 0 || m_nValueType == 1 || m_nValueType == 5) {
        // Text without a leading number counts as 0. The limits are in shown units, before the
        // factor is removed: with limits 0 to 5000 and unit 1000, entering 7000 gives 5000 and
        // stores 5 in a real cell.
        double x = std::atof(text);
        if (x < (double)m_fMin) x = m_fMin;
        if (x > (double)m_fMax) x = m_fMax;
        if (m_nValueType == 0) {
            int v = ClampToInt(x);
            CGangJinBase* gj = v3d_internal::GangJinObj();
            if (m_nGangJinMode == 2 && gj) {
                gj->m_nGangJin2 = m_nGangJinPara2;
                // In mode 2 an int is kept only when the converter finds it; otherwise the old
                // value stays.
                if (gj->FindZhiJin(v, m_nGangJinPara2) == 1) *(int*)m_pValue = v;
            } else {
                *(int*)m_pValue = v;
            }
        } else {
            StoreReal(*this, x);
        }
    } else if (m_nValueType == 2) {
        CGangJinBase* gj = v3d_internal::GangJinObj();
        if (m_nGangJinMode == 1 && gj) {
            v3d_internal::PrepareGangJin(gj, m_nGangJinPara1, m_nGangJinPara2);
            CString t = text;
            int r = gj->FromString_KnowReinID(t);
            // Only a recognised text whose result is at most m_nGangJinPara3 is stored, in the
            // converter's own spelling.
            if (r != -1 && r <= m_nGangJinPara3) StoreText(gj->ToString(0));
        } else {
            StoreText(text);
        }
    }
    if (m_pModFlag) *m_pModFlag = 1;
    return 1;
}

namespace {

// Turns a state name into 0, 1 or 2 by its row in the table. Names are upper case because the rule
// already is. Other text is read as a number and held to -1 to 2, so "5" gives 2 and an unknown
// word 0.
int ReadState(const char* f)
{
    static const char* const names[3][4] = {{"ETCS_NONE", "NONE", "NO", "N"},
                                            {"ETCS_EDIT", "EDIT", "ED", "E"},
                                            {"ETCS_GRAY", "GRAY", "GR", "G"}};
    for (int s = 0; s < 3; ++s)
        for (const char* name : names[s])
            if (std::strcmp(f, name) == 0) return s;
    int v = std::atoi(f);
    return v < -1 ? -1 : (v > 2 ? 2 : v);
}

// Answers 1 or 0, or -1 for an unknown operator, which the caller must tell apart from false.
template <typename T>
int Compare(const char* op, T a, T b)
{
    if (!std::strcmp(op, "==")) return a == b;
    if (!std::strcmp(op, "!=")) return a != b;
    if (!std::strcmp(op, ">")) return a > b;
    if (!std::strcmp(op, "<")) return a < b;
    if (!std::strcmp(op, ">=")) return a >= b;
    if (!std::strcmp(op, "<=")) return a <= b;
    return -1;
}

} // namespace

// Evaluates a rule such as "v,>,3,?,gray,:,edit": an int of 5 gives 2 (gray), an int of 2 gives 1
// (edit). The answer -1 means no state results, whether from a malformed rule, a missing variable
// or an unsuitable type.
int CETCell::GetResponseReact(CString rule)
{
    rule.MakeUpper();
    // A rule holds at most 299 characters and each field at most 49.
    constexpr int kRuleMax = 299, kFieldMax = 49;
    char f[7][SCANNER_FIELD_SIZE] = {};
    bool ok = rule.GetLength() <= kRuleMax;
    if (ok) {
        vsscanf((const char*)rule, "%s,%s,%s,%s,%s,%s,%s", f[0], f[1], f[2], f[3], f[4], f[5],
                f[6]);
        for (auto& field : f)
            if ((int)std::strlen(field) > kFieldMax) ok = false;
    }
    if (!ok || std::strcmp(f[0], "V") != 0 || std::strcmp(f[3], "?") != 0) {
        tell_error1(201, "表达式错误 %s!\n", (const char*)rule);
        return -1;
    }
    if (!m_pValue) return -1;
    const int yes = ReadState(f[4]);
    // The part from ":" on is optional; without it a false condition gives -1.
    const int no = std::strcmp(f[5], ":") == 0 ? ReadState(f[6]) : -1;
    int c = -1;
    switch (m_nValueType) {
    case 0: c = Compare<int>(f[1], *(int*)m_pValue, std::atoi(f[2])); break;
    case 1:
    case 5: {
        // A float cell compares in float: both sides are floats, widened exactly.
        double limit = std::atof(f[2]);
        // Without this, a float holding 0.1 would not equal the rule's 0.1, because the double
        // keeps more digits.
        if (m_nValueType == 1) limit = (float)limit;
        c = Compare<double>(f[1], ShownReal(*this), limit);
        break;
    }
    case 2: {
        // The rule was upper-cased, so the value is compared upper-cased as well.
        CString v = GetText();
        v.MakeUpper();
        // The sign of strcmp is compared with 0, so "<" and ">" order texts by their bytes.
        c = Compare<int>(f[1], std::strcmp(v, f[2]), 0);
        break;
    }
    default: return -1;
    }
    if (c < 0) return -1;
    return c ? yes : no;
}

// Copies from this cell to the other one. Different value types give 0; a missing variable on
// either side gives 1 with nothing copied.
int CETCell::CopyValue(CETCell* other)
{
    if (!other || other->m_nValueType != m_nValueType) return 0;
    if (!m_pValue || !other->m_pValue) return 1;
    // Text goes through StoreText, so it fits the other cell's buffer and the two may store text
    // differently. Numbers are copied as raw bytes, without either cell's unit factor.
    if (m_nValueType == 2)
        other->StoreText(GetText());
    else if (size_t n = v3d_internal::NumberSize(m_nValueType))
        std::memcpy(other->m_pValue, m_pValue, n);
    return 1;
}
