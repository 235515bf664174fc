/*
 * Builds a fixed table of 256 colours at compile time and answers colour questions from it. The
 * forward look-up clamps the number and reads the table. The reverse search narrows the entries by
 * red, then green, then blue, and takes the first candidate after a last sort by deviation. Its
 * sorts and selections share one global sort letter, which must be set before each step, and they
 * rely on the merge sort being stable. The rainbow ramp is computed directly and doesn't use the
 * table.
 */
#include "dxf/model/Palette.h"

#include <cctype>
#include <cmath>
#include <memory>
#include <new>

#include "foundation/OutOfMemory.h"
#include "platform/Platform.h"

namespace {

struct RGB3 {
    int r, g, b;
};

// Entries 10..249: hue h (0..23) and shade k (0..9) of index 10 + 10h + k.
constexpr RGB3 HueShade(int h, int k)
{
    const int highs[5] = {255, 237, 216, 193, 164};
    const int lows[5] = {191, 161, 130, 98, 82};
    // Shades go in pairs that share a high value; the even one has low 0, the odd one a raised low
    // and so a paler colour. Index 30 (h 2, k 0) gives {255,127,0} and index 31 gives
    // {255,223,191}.
    const int j = k / 2;
    const int V = highs[j];
    const int L = (k % 2 == 0) ? 0 : lows[j];
    const int s = h / 4, t = h % 4;
    // Within a group of four hues one component climbs or falls by quarters of V - L, and the
    // integer division truncates: with V 216, L 130 and t 3, 130 + 258 / 4 is 194.
    const int up = L + (V - L) * t / 4;
    const int down = L + (V - L) * (4 - t) / 4;
    switch (s) {
    case 0: return {V, up, L};
    case 1: return {down, V, L};
    case 2: return {L, V, up};
    case 3: return {L, down, V};
    case 4: return {up, L, V};
    default: return {V, L, down};
    }
}

struct Palette {
    RGB3 c[256];
    constexpr Palette() : c()
    {
        const RGB3 first[10] = {{0, 0, 0},       {255, 0, 0},    {255, 255, 0}, {0, 255, 0},
                                {0, 255, 255},   {0, 0, 255},    {255, 0, 255}, {255, 255, 255},
                                {162, 162, 162}, {239, 239, 239}};
        for (int i = 0; i < 10; ++i) c[i] = first[i];
        // Must run before the single assignments below, which replace six of its results.
        for (int i = 10; i < 250; ++i) c[i] = HueShade((i - 10) / 10, (i - 10) % 10);
        // Six entries of the table hold 195 where the shade rule gives 194.
        c[45] = {216, 195, 130};
        c[65] = {195, 216, 130};
        c[125] = {130, 216, 195};
        c[145] = {130, 195, 216};
        c[205] = {195, 130, 216};
        c[225] = {216, 130, 195};
        const int greys[6] = {93, 162, 210, 239, 252, 255};
        for (int i = 0; i < 6; ++i) c[250 + i] = {greys[i], greys[i], greys[i]};
    }
};

constexpr Palette kPalette;

// Holds pointers only; the entries belong to NearestIndex and live no longer than its call.
typedef CArray<RGB_Index*, RGB_Index*> RGBIndexArray;

} // namespace

// Component the comparison and the range selection use: 'R', 'G', 'B', or the deviation.
char g_cRGBSortBy = 'R';

namespace {

// Gives 1 only when a is strictly greater. Equal elements give 0, which makes the merge keep the
// left one first.
int CompareRGBIndex(RGB_Index* a, RGB_Index* b)
{
    g_cRGBSortBy = static_cast<char>(toupper(static_cast<unsigned char>(g_cRGBSortBy)));
    switch (g_cRGBSortBy) {
    case 'R': return a->r > b->r;
    case 'G': return a->g > b->g;
    case 'B': return a->b > b->b;
    default: return a->dev > b->dev;
    }
}

int CompareInt(int a, int b)
{
    return a > b;
}

// Stable ascending merge sort of a[first..last]: an element of the right run goes first only
// when compare(left, right) is true.
template <class T, class Cmp>
void MergeRange(T* a, int first, int last, Cmp compare)
{
    if (first >= last) return;
    const int mid = (first + last) / 2;
    MergeRange(a, first, mid, compare);
    MergeRange(a, mid + 1, last, compare);
    T* tmp = new T[last - first + 1];
    int i = first, j = mid + 1, k = 0;
    while (i <= mid && j <= last) {
        // On a tie the left element is taken, so equal elements keep their order. NearestIndex
        // depends on this when it sorts by one component after another.
        if (compare(a[i], a[j]))
            tmp[k++] = a[j++];
        else
            tmp[k++] = a[i++];
    }
    while (i <= mid) tmp[k++] = a[i++];
    while (j <= last) tmp[k++] = a[j++];
    for (k = 0; k <= last - first; ++k) a[first + k] = tmp[k];
    delete[] tmp;
}

template <class T, class Cmp>
void MergeSort(T* a, int n, Cmp compare)
{
    if (n > 1) MergeRange(a, 0, n - 1, compare);
}

// Sorts a copy and writes it back at the end, so if memory is refused the array keeps its old
// order.
void SortRGBIndexArray(RGBIndexArray& arr, int (*compare)(RGB_Index*, RGB_Index*))
{
    const int n = static_cast<int>(arr.GetSize());
    if (n <= 0) return;
    std::unique_ptr<RGB_Index*[]> tmp(new RGB_Index*[n]);
    for (int i = 0; i < n; ++i) tmp[i] = arr[i];
    MergeSort(tmp.get(), n, compare);
    for (int i = 0; i < n; ++i) arr[i] = tmp[i];
}

void SortIntArray(CArray<int, int>& arr)
{
    const int n = static_cast<int>(arr.GetSize());
    if (n <= 0) return;
    std::unique_ptr<int[]> tmp(new int[n]);
    for (int i = 0; i < n; ++i) tmp[i] = arr[i];
    MergeSort(tmp.get(), n, CompareInt);
    for (int i = 0; i < n; ++i) arr[i] = tmp[i];
}

// Appends to out the elements of in (sorted by the component the sort letter names) whose
// component equals value, or, when none does, the neighbours just below and just above it.
void SelectRGBIndexRange(RGBIndexArray& in, int value, RGBIndexArray& out)
{
    g_cRGBSortBy = static_cast<char>(toupper(static_cast<unsigned char>(g_cRGBSortBy)));
    const int n = static_cast<int>(in.GetSize());
    CArray<int, int> lower, upper;
    for (int i = 0; i < n; ++i) {
        const RGB_Index* e = in[i];
        // The letter must be the one the array was sorted by; a letter other than R or G reads
        // blue.
        const int c = g_cRGBSortBy == 'R' ? e->r : g_cRGBSortBy == 'G' ? e->g : e->b;
        if (c <= value) lower.Add(i);
        if (c >= value) upper.Add(i);
    }
    SortIntArray(lower);
    SortIntArray(upper);
    // lo is the last position not above value and hi the first not below it. A value beyond either
    // end of the range selects just the end element.
    const int lo = lower.GetSize() > 0 ? lower[lower.GetSize() - 1] : 0;
    const int hi = upper.GetSize() > 0 ? upper[0] : n - 1;
    // On a match lo may lie after hi, hence the swap. For components 0, 130, 130, 195 the value
    // 130 gives lo 2 and hi 1 and takes both 130s; 150 gives lo 2 and hi 3 and takes one 130 and
    // the 195. An array with elements always yields at least one.
    const int from = lo < hi ? lo : hi;
    const int to = lo < hi ? hi : lo;
    for (int i = from; i <= to && i < n; ++i) out.Add(in[i]);
}

} // namespace

void Get_AcadRGB(int index, int& r, int& g, int& b)
{
    if (index < 0) index = 0;
    if (index > 255) index = 255;
    r = kPalette.c[index].r;
    g = kPalette.c[index].g;
    b = kPalette.c[index].b;
}

namespace {

// The search itself; the merge sort's work arrays may be refused (std::bad_alloc).
int NearestIndex(int r, int g, int b)
{
    RGB_Index entries[256];
    RGBIndexArray all, byRed, byGreen, byBlue;
    for (int i = 0; i < 256; ++i) {
        RGB_Index* e = &entries[i];
        e->r = kPalette.c[i].r;
        e->g = kPalette.c[i].g;
        e->b = kPalette.c[i].b;
        e->index = i;
        e->dev = 0;
        all.Add(e);
    }
    g_cRGBSortBy = 'R';
    SortRGBIndexArray(all, CompareRGBIndex);
    SelectRGBIndexRange(all, r, byRed);

    SortRGBIndexArray(byRed, CompareRGBIndex);
    g_cRGBSortBy = 'G';
    // Entries with equal green stay in order of red, and those with equal red in index order.
    SortRGBIndexArray(byRed, CompareRGBIndex);
    SelectRGBIndexRange(byRed, g, byGreen);

    SortRGBIndexArray(byGreen, CompareRGBIndex);
    g_cRGBSortBy = 'B';
    SortRGBIndexArray(byGreen, CompareRGBIndex);
    SelectRGBIndexRange(byGreen, b, byBlue);

    for (INT_PTR i = 0; i < byBlue.GetSize(); ++i) {
        RGB_Index* e = byBlue[i];
        const double mean = (e->r + e->g + e->b) / 3.0;
        const double sq = static_cast<double>(e->r) * e->r + static_cast<double>(e->g) * e->g +
                          static_cast<double>(e->b) * e->b;
        e->dev = sqrt((sq - 3.0 * mean) / 2.0);
    }
    g_cRGBSortBy = 'D';
    // Ties keep the order left by the earlier sorts. For (255,0,0) entries 1 and 10 both match
    // exactly and have equal deviations, so the result is 1.
    SortRGBIndexArray(byBlue, CompareRGBIndex);

    return byBlue.GetSize() > 0 ? byBlue[0]->index : 0;
}

} // namespace

int RGB2AcadIndex(int r, int g, int b)
{
    try {
        return NearestIndex(r, g, b);
    } catch (const std::bad_alloc&) {
        v3d_internal::ReportOutOfMemory("RGB2AcadIndex");
        // 0 is also the regular answer for black, so only the report tells the two apart.
        return 0;
    }
}

int RGB2AcadIndex(int r, int g, int b, CString& str)
{
    const int index = RGB2AcadIndex(r, g, b);
    str.Format("%d", index);
    return index;
}

// Neighbouring segments meet in the same colour: 255 and 256 both give (255,255,0), and 384
// (segment 1, position 128) gives (127,255,0). Bits above 15 are ignored, so 65536 is the same as
// 0.
void Get_RGB(int index, int& r, int& g, int& b)
{
    const int s = (index >> 8) & 0xFF;
    const int p = index & 0xFF;
    switch (s) {
    case 0: r = 255, g = p, b = 0; break;
    case 1: r = 255 - p, g = 255, b = 0; break;
    case 2: r = 0, g = 255, b = p; break;
    case 3: r = 0, g = 255 - p, b = 255; break;
    case 4: r = p, g = 0, b = 255; break;
    case 5: r = 255, g = 0, b = 255 - p; break;
    default: break;
    }
}
