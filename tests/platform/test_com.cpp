// COM and the picture component: initialisation, the class registry, result codes, error
// information and the replaceable error handler; the component's pictures, files, blending,
// clipboard and colour operations; and the paths without the component.
#include <cstdio>

#include "GdiCanvas.h"
#include "MetaTest.h"
#include "tests/common/Pil.h"
#include "platform/com/WqPic.h"

namespace {

// Keeps COM initialised for a scope. The destructor also runs when an ASSERT leaves the test
// early, so each successful CoInitialize gets its matching CoUninitialize.
struct ComOn {
    ComOn() { EXPECT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
    ~ComOn() { CoUninitialize(); }
};

// The error handler is a plain function with no context argument, so what Catch receives is kept
// in globals for the test to read.
HRESULT g_lastHr = S_OK;
std::string g_lastDesc;
// Clears the old description first, so an error without error information leaves an empty text and
// not the one from an earlier call.
void Catch(HRESULT hr, IErrorInfo* info)
{
    g_lastHr = hr;
    g_lastDesc.clear();
    if (info) info->GetDescription(&g_lastDesc);
}

// Registers the class through the module's own export and creates one object. COM must already be
// initialised on the thread. Registration is repeated on each call because some tests unregister
// the class. The caller owns the returned reference and must Release it; on failure the pointer is
// null, which callers check.
IWqPic* MakePic()
{
    HMODULE m = LoadLibrary("WqPic.dll");
    EXPECT_NE(m, nullptr);
    // The detour through void (*)() keeps the compiler from warning about a cast between unrelated
    // function types.
    auto reg = reinterpret_cast<HRESULT (*)()>(
        reinterpret_cast<void (*)()>(GetProcAddress(m, "DllRegisterServer")));
    EXPECT_NE(reg, nullptr);
    if (reg) {
        EXPECT_EQ(reg(), S_OK);
    }
    FreeLibrary(m);
    IWqPic* p = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_WqPic, nullptr, CLSCTX_INPROC_SERVER, IID_IWqPic,
                               reinterpret_cast<void**>(&p)),
              S_OK);
    return p;
}

TEST(Com, GuidsRegistryAndResults)
{
    GUID g;
    ASSERT_TRUE(PlatformGuidFromString("{17D18CFE-0E3D-40A3-BB0A-4984141A6655}", &g));
    EXPECT_EQ(g, CLSID_WqPic);
    EXPECT_EQ(PlatformGuidToString(IID_IWqPic), "{D0D2D39E-114C-416C-B8E9-FCB85E87BB10}");
    // The last group has 11 digits where 12 are required, so parsing must fail.
    EXPECT_FALSE(PlatformGuidFromString("{17D18CFE-0E3D-40A3-BB0A-4984141A665}", &g));

    void* p = nullptr;
    // Without COM on the thread, then with it but without the class.
    PlatformComUnregisterClass(CLSID_WqPic);
    // This check has to come before ComOn is constructed, while the thread has no COM.
    EXPECT_EQ(CoCreateInstance(CLSID_WqPic, nullptr, CLSCTX_INPROC_SERVER, IID_IWqPic, &p),
              CO_E_NOTINITIALIZED);
    ComOn com;
    // S_FALSE is still a success code, so the nested call needs its own CoUninitialize.
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE); // nested
    CoUninitialize();
    // The thread already uses another threading model. The refused call adds no initialisation, so
    // nothing balances it.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    EXPECT_EQ(CoCreateInstance(CLSID_WqPic, nullptr, CLSCTX_INPROC_SERVER, IID_IWqPic, &p),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(p, nullptr);
    IWqPic* pic = MakePic();
    ASSERT_NE(pic, nullptr);
    IUnknown* unk = nullptr;
    EXPECT_EQ(pic->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unk)), S_OK);
    // QueryInterface added a second reference; releasing it leaves the one held by pic.
    EXPECT_EQ(unk->Release(), 1u);
    EXPECT_EQ(pic->QueryInterface(IID_IErrorInfo, &p), E_NOINTERFACE);
    // A non-null outer object asks for aggregation, which the class refuses.
    EXPECT_EQ(CoCreateInstance(CLSID_WqPic, pic, CLSCTX_INPROC_SERVER, IID_IWqPic, &p),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(pic->Reserved(), E_NOTIMPL);
    EXPECT_EQ(pic->Release(), 0u);
    EXPECT_TRUE(FAILED(E_FAIL) && SUCCEEDED(S_FALSE));
}

TEST(Com, ErrorsReachTheHandler)
{
    ComOn com;
    IWqPic* pic = MakePic();
    ASSERT_NE(pic, nullptr);
    int w = 0, h = 0;
    HRESULT hr = pic->LoadPic(TmpPath("no-such-picture.bmp").c_str(), &w, &h);
    ASSERT_EQ(hr, E_FAIL);
    // The default handler raises _com_error with the result and the component's description.
    try {
        // The failed LoadPic left its error information behind, and this call turns it into the
        // exception's description.
        _com_issue_errorex(hr, pic, IID_IWqPic);
        ADD_FAILURE() << "no error raised";
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), E_FAIL);
        EXPECT_EQ(e.Description(), "The picture file cannot be read.");
        EXPECT_STREQ(e.ErrorMessage(), "Unspecified error");
    }
    // A replaced handler gets the same and returns.
    _set_com_error_handler(&Catch);
    // The earlier load failed, so no picture is present and Draw fails. Its description replaces
    // the previous one and is what Catch receives next.
    EXPECT_EQ(pic->Draw(nullptr, 0, 0, 1.0, 0, 0, 0), E_FAIL);
    _com_issue_errorex(E_FAIL, pic, IID_IWqPic);
    EXPECT_EQ(g_lastHr, E_FAIL);
    EXPECT_EQ(g_lastDesc, "No picture is loaded.");
    // The handler setting outlives this test, so Catch is taken out again.
    _set_com_error_handler(nullptr);
    EXPECT_STREQ(_com_error(0x80001234).ErrorMessage(), "Unknown error 0x80001234");
    pic->Release();
}

// A 4 x 2 picture of known pixels, drawn on a context.
void Paint(HDC dc)
{
    const COLORREF c[8] = {RGB(255, 0, 0),    RGB(0, 255, 0),     RGB(0, 0, 255), RGB(10, 20, 30),
                           RGB(200, 100, 50), RGB(255, 255, 255), RGB(0, 0, 0),   RGB(1, 2, 3)};
    // Pixel i goes to column 2 + i % 4 and row 3 + i / 4, so the last one, i = 7, is at (5, 4).
    for (int i = 0; i < 8; ++i) SetPixel(dc, 2 + i % 4, 3 + i / 4, c[i]);
}

TEST(WqPicComponent, SavesLoadsAndDraws)
{
    ComOn com;
    IWqPic* pic = MakePic();
    ASSERT_NE(pic, nullptr);
    GdiCanvas src(16, 16);
    Paint(src.dc);
    // Pillow serves as an independent reader of the saved files; without it the remaining checks
    // still run.
    const bool havePil = v3dtest::PilAvailable();
    for (const char* ext : {"bmp", "png"}) {
        SCOPED_TRACE(ext);
        std::string path = TmpPath(std::string("wqpic.") + ext);
        // The right and bottom edges are exclusive: 6 - 2 = 4 columns and 5 - 3 = 2 rows, exactly
        // the painted block.
        ASSERT_EQ(pic->SavePic(path.c_str(), src.dc, 2, 3, 6, 5), S_OK);
        if (havePil) {
            std::string out = RunCapture(
                "/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + path +
                "').convert('RGB'); print(im.size, im.getpixel((0, 0)), im.getpixel((3, 0)), "
                "im.getpixel((0, 1)), im.getpixel((3, 1)))\" 2>&1");
            EXPECT_EQ(out, "(4, 2) (255, 0, 0) (10, 20, 30) (200, 100, 50) (1, 2, 3)\n");
        }
        int w = 0, h = 0;
        ASSERT_EQ(pic->LoadPic(path.c_str(), &w, &h), S_OK);
        EXPECT_EQ(w, 4);
        EXPECT_EQ(h, 2);
        GdiCanvas dst(16, 16);
        ASSERT_EQ(pic->Draw(dst.dc, 1, 1, 2.0, 0, 0, 0), S_OK); // zoomed twice
        EXPECT_EQ(dst.At(1, 1), RGB(255, 0, 0));
        EXPECT_EQ(dst.At(2, 2), RGB(255, 0, 0));
        // At zoom 2 from (1, 1) the picture covers x 1 to 8 and y 1 to 4. Source pixel (3, 1)
        // therefore starts at (7, 3), and x = 9 is the first column left untouched.
        EXPECT_EQ(dst.At(7, 3), RGB(1, 2, 3));
        EXPECT_EQ(dst.At(9, 1), RGB(255, 255, 255));
    }
    // A WMF of one stretched-DIB record.
    std::string wmf = TmpPath("wqpic.wmf");
    // The file extension selects the format, so the same call now writes a metafile.
    ASSERT_EQ(pic->SavePic(wmf.c_str(), src.dc, 2, 3, 6, 5), S_OK);
    HMETAFILE mf = GetMetaFile(wmf.c_str());
    ASSERT_NE(mf, nullptr);
    std::vector<MetaRecord16> recs = RecordsOf(BitsOf(mf));
    // The second record is the end marker that closes a metafile.
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].fn, META_STRETCHDIB);
    GdiCanvas played(16, 16);
    EXPECT_TRUE(PlayMetaFile(played.dc, mf));
    EXPECT_EQ(played.At(3, 0), RGB(10, 20, 30));
    EXPECT_EQ(played.At(3, 1), RGB(1, 2, 3));
    DeleteMetaFile(mf);

    // Halftone averages when shrinking; colour-on-colour picks pixels.
    ASSERT_EQ(pic->SavePic(TmpPath("wqpic.bmp").c_str(), src.dc, 2, 3, 4, 4), S_OK); // red, green
    // The saved part is 2 x 1, and null size pointers are accepted when the caller does not need
    // the dimensions.
    ASSERT_EQ(pic->LoadPic(TmpPath("wqpic.bmp").c_str(), nullptr, nullptr), S_OK);
    GdiCanvas half(4, 4), pick(4, 4);
    SetStretchBltMode(half.dc, HALFTONE);
    SetStretchBltMode(pick.dc, COLORONCOLOR);
    pic->Draw(half.dc, 0, 0, 0.5, 0, 0, 0);
    pic->Draw(pick.dc, 0, 0, 0.5, 0, 0, 0);
    // Red and green shrink into one pixel: 255 / 2 = 127.5 in each of the two channels, rounded up
    // to 128.
    EXPECT_EQ(half.At(0, 0), RGB(128, 128, 0));
    EXPECT_TRUE(pick.At(0, 0) == RGB(255, 0, 0) || pick.At(0, 0) == RGB(0, 255, 0));

    // Colour operations on the loaded picture.
    ASSERT_EQ(pic->ChangeColor(RGB(255, 0, 0), RGB(0, 0, 9), RECT{0, 0, 1, 1}), S_OK);
    GdiCanvas cc(4, 4);
    pic->Draw(cc.dc, 0, 0, 1.0, 0, 0, 0);
    // The rectangle covers only the first pixel, which was red and so matches the colour to
    // replace.
    EXPECT_EQ(cc.At(0, 0), RGB(0, 0, 9));
    EXPECT_EQ(pic->ChangeBC(10, 0), S_OK);
    EXPECT_EQ(pic->ChangeHSL(120, 0, 0), S_OK); // green turns blue
    pic->Draw(cc.dc, 0, 0, 1.0, 0, 0, 0);
    // The operations accumulate on the loaded picture. Brightness turns green (0, 255, 0) into
    // (10, 255, 10), with the full channel clamped, and the hue shift of 120 degrees then gives
    // (10, 10, 255).
    EXPECT_EQ(cc.At(1, 0), RGB(10, 10, 255));
    EXPECT_EQ(pic->UnLoadPic(), S_OK);
    EXPECT_EQ(pic->Draw(cc.dc, 0, 0, 1.0, 0, 0, 0), E_FAIL);
    pic->Release();
}

TEST(WqPicComponent, BlendsCopiesAndPastes)
{
    ComOn com;
    IWqPic* pic = MakePic();
    ASSERT_NE(pic, nullptr);
    GdiCanvas black(8, 8);
    black.Clear(RGB(0, 0, 0));
    std::string path = TmpPath("blend.png");
    ASSERT_EQ(pic->SavePic(path.c_str(), black.dc, 0, 0, 4, 4), S_OK);
    int w = 0, h = 0;
    ASSERT_EQ(pic->LoadBlendPic(path.c_str(), &w, &h), S_OK);
    EXPECT_EQ(w, 4);
    GdiCanvas white(8, 8);
    // The blend picture is loaded and unloaded separately from the one Draw uses.
    ASSERT_EQ(pic->DrawBlend(white.dc, 128, 2, 2, 1.0), S_OK);
    COLORREF mid = white.At(3, 3);
    // Black at opacity 128 over white leaves 255 - 128 = 127; the tolerance of 2 allows for
    // rounding. The 4 x 4 picture covers 2 to 5 on both axes, so (0, 0) stays white.
    EXPECT_NEAR(GetRValue(mid), 127, 2);
    EXPECT_EQ(white.At(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(pic->UnLoadBlendPic(), S_OK);
    EXPECT_EQ(pic->DrawBlend(white.dc, 128, 2, 2, 1.0), E_FAIL);

    // Copy through the clipboard: a context rectangle with an empty path, then paste.
    GdiCanvas src(8, 8);
    Paint(src.dc);
    ASSERT_EQ(pic->SavePic("", src.dc, 2, 3, 6, 5), S_OK);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    ASSERT_EQ(pic->Paste(&w, &h), S_OK);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    GdiCanvas dst(8, 8);
    pic->Draw(dst.dc, 0, 0, 1.0, 0, 0, 0);
    EXPECT_EQ(dst.At(0, 1), RGB(200, 100, 50));
    EXPECT_EQ(pic->Copy(0), S_OK);
    // Emptying the clipboard after a successful Copy shows that Paste reads from it and not from
    // the picture still loaded.
    PlatformResetClipboard();
    EXPECT_EQ(pic->Paste(&w, &h), E_FAIL);
    pic->Release();
}

TEST(WqPicComponent, WritesABitmapAsAMetafile)
{
    HMODULE m = LoadLibrary("WqPic.dll");
    ASSERT_NE(m, nullptr);
    using Fn = BOOL (*)(const char*, HBITMAP, int, int*, int*);
    auto write =
        reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(m, "WriteHBitmapToWMF")));
    ASSERT_NE(write, nullptr);
    GdiCanvas src(5, 3);
    // The marked pixel is the far corner of the 5 x 3 bitmap, so a flipped or cropped image would
    // miss it.
    SetPixel(src.dc, 4, 2, RGB(9, 99, 199));
    std::string path = TmpPath("bitmap.wmf");
    int w = 0, h = 0;
    EXPECT_TRUE(write(path.c_str(), src.bmp, 0, &w, &h));
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    HMETAFILE mf = GetMetaFile(path.c_str());
    ASSERT_NE(mf, nullptr);
    std::vector<MetaRecord16> recs = RecordsOf(BitsOf(mf));
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].fn, META_STRETCHDIB);
    GdiCanvas dst(5, 3);
    EXPECT_TRUE(PlayMetaFile(dst.dc, mf));
    EXPECT_EQ(dst.At(4, 2), RGB(9, 99, 199));
    DeleteMetaFile(mf);
    EXPECT_FALSE(write(path.c_str(), nullptr, 0, &w, &h));
    FreeLibrary(m);
}

TEST(WqPicComponent, WithoutTheModuleNoComponent)
{
    ComOn com;
    PlatformComUnregisterClass(CLSID_WqPic);
    HMODULE m = LoadLibrary("WqPic.dll");
    ASSERT_NE(m, nullptr);
    FreeLibrary(m);
    // The module must be unregistered as well as the class; otherwise LoadLibrary would find it
    // again.
    PlatformUnregisterModule(m);
    EXPECT_EQ(LoadLibrary("WqPic.dll"), nullptr);
    void* p = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_WqPic, nullptr, CLSCTX_INPROC_SERVER, IID_IWqPic, &p),
              REGDB_E_CLASSNOTREG);
    // Puts the module back, because MakePic in any later test depends on it.
    PlatformRegisterWqPic();
    IWqPic* back = MakePic();
    ASSERT_NE(back, nullptr) << "the module is back";
    back->Release();
    PlatformComUnregisterClass(CLSID_WqPic);
}

} // namespace
