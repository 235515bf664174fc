// Internal side of metafiles: the writer behind a metafile context (the front ends of the GDI
// call its hooks with the logical arguments they were given), the byte store behind metafile
// handles, and the checked reader of 16-bit records. Not installed for hosts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/WinMeta.h"

namespace v3d_internal {

// Little-endian helpers for metafile bytes.
inline uint16_t Get16(const uint8_t* p)
{
    return (uint16_t)(p[0] | (p[1] << 8));
}
inline uint32_t Get32(const uint8_t* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}
inline void Put16(std::vector<uint8_t>& v, uint32_t x)
{
    v.push_back((uint8_t)x);
    v.push_back((uint8_t)(x >> 8));
}
inline void Put32(std::vector<uint8_t>& v, uint32_t x)
{
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}
// A coordinate or size of the 16-bit format: clipped to -32768..32767.
inline uint16_t Clip16(long v)
{
    return (uint16_t)(int16_t)(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

struct WmfRecorder {
    std::vector<uint16_t> body; // the records after the header, as 16-bit words
    uint32_t maxRecord = 3;     // the EOF record
    std::vector<HGDIOBJ> table; // object table: entry -> handle (null: free)
    int suspend = 0;            // >0 while a front end calls another one for the same call
    std::string path;           // the file written at close (empty: in memory)
    bool enhanced = false;      // closed as an enhanced metafile
    RECT frame{0, 0, 0, 0};     // enhanced: the picture frame given at creation (0.01 mm)
    bool frameGiven = false;
    std::string description;

    size_t start = 0;
    void Begin(uint16_t fn)
    {
        start = body.size();
        body.push_back(0);
        body.push_back(0);
        body.push_back(fn);
    }
    void W(long v) { body.push_back(Clip16(v)); }
    void U(uint16_t v) { body.push_back(v); }
    void D(uint32_t v)
    {
        body.push_back((uint16_t)v);
        body.push_back((uint16_t)(v >> 16));
    }
    void Bytes(const void* p, size_t n); // padded to an even count
    void End();
    int Slot(HGDIOBJ h) const;
    int FreeSlot();
};

// The metafile bits behind a handle (header and records).
HMETAFILE NewMetaHandle(std::vector<uint8_t> bits);
const std::vector<uint8_t>* MetaBits(HMETAFILE h);
// The bits of a finished recording (header, records, EOF).
std::vector<uint8_t> FinishWmf(const WmfRecorder& rec);

// Metafile contexts: a new one with its writer (null when the file cannot be created), and the
// writer taken back at close (the context is freed).
HDC NewMetaDc(LPCSTR name, bool enhanced);
std::shared_ptr<WmfRecorder> EndMetaDc(HDC hdc, bool enhanced);
bool WriteWholeFile(const char* path, const std::vector<uint8_t>& bits);
bool ReadWholeFile(const char* path, std::vector<uint8_t>* bits);

// The region record of g (its entry is the caller's to take).
void WriteRegion(WmfRecorder& r, const Region& g);
// 16-bit metafile bits to enhanced ones; frame in 0.01 mm (null: the drawing's extent at 96
// pixels to the inch).
bool WmfToEmf(const uint8_t* data, size_t size, const RECT* frame, const std::string& desc,
              std::vector<uint8_t>* out);

// A 24-bit bottom-up DIB (header and pixels) of a surface's rectangle (surface pixels).
std::vector<uint8_t> DibOfSurface(const Surface& s, int x, int y, int w, int h);

// Hooks of the front ends: each does nothing unless the context records a metafile. Each
// returns true when the call was written.
bool MetaActive(const Dc& dc);
void MetaRecord(Dc& dc, uint16_t fn, std::initializer_list<long> params);
void MetaColor(Dc& dc, uint16_t fn, COLORREF c);
void MetaSelectObject(Dc& dc, HGDIOBJ h, const Obj& o);
void MetaDeleteObject(HGDIOBJ h);
void MetaPoly(Dc& dc, uint16_t fn, const POINT* pts, const int* counts, int nFigures);
void MetaRegion(Dc& dc, uint16_t fn, const Region& g, HBRUSH hbr, int w, int h);
void MetaClipRegion(Dc& dc, const Region* g);
void MetaSetPixel(Dc& dc, int x, int y, COLORREF c);
void MetaRectBrush(Dc& dc, const RECT& rc, HBRUSH hbr, DWORD rop, bool frame);
void MetaPatBlt(Dc& dc, int x, int y, int w, int h, DWORD rop);
void MetaText(Dc& dc, int x, int y, UINT options, const RECT* rc, const char* s, UINT c,
              const INT* dx, bool plain);
void MetaStretchDib(Dc& dc, int xd, int yd, int wd, int hd, int xs, int ys, int ws, int hs,
                    const void* bits, const BITMAPINFO* bmi, DWORD rop);
void MetaBlit(Dc& dc, int x, int y, int w, int h, Dc* src, int xs, int ys, int ws, int hs,
              DWORD rop);
struct MetaSuspend {
    Dc& dc;
    explicit MetaSuspend(Dc& d);
    ~MetaSuspend();
};

// ---- Reading ---------------------------------------------------------------------------------
// One checked record of 16-bit format: function and parameter words.
struct WmfRec {
    uint16_t fn = 0;
    const uint8_t* p = nullptr; // parameters
    size_t n = 0;               // parameter bytes
    int S(size_t i) const { return (int16_t)Get16(p + 2 * i); }
    uint16_t U(size_t i) const { return Get16(p + 2 * i); }
    uint32_t D(size_t i) const { return Get32(p + 2 * i); }
    size_t Words() const { return n / 2; }
};
// Splits metafile bits into records: false when the header or a record's size is bad (the
// records before it are kept). The EOF record ends the list and is not in it.
bool SplitWmf(const uint8_t* data, size_t size, std::vector<WmfRec>* out, int* nObjects);
// The region of a region record; false when its scans do not fit the record.
bool RegionOf(const WmfRec& r, Region* g);
// Plays checked records onto a context; false when a record is bad (the play stops there).
// With fit, the picture's mapping records set only the window: the viewport is the caller's.
bool PlayWmfRecords(HDC hdc, const std::vector<WmfRec>& recs, int nObjects, bool fit);

} // namespace v3d_internal
