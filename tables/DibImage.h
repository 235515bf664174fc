// Pictures: the combo box of bitmap resources, BMP files drawn into a rectangle and measured,
// and an uncompressed 24- or 32-bit BMP file read into a DIB section.
#pragma once

#include "platform/Platform.h"

// A combo box whose items are bitmap resource ids (owner-drawn without stored strings); ids
// compare as signed 32-bit numbers.
class V3D_API CBitmapComBox : public CComboBox {
public:
    int AddBitmapItem(DWORD id);
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override;
    // Not routed by the message map: only a direct call fills the box grey.
    BOOL OnEraseBkgnd(CDC* pDC);
};

// Draws a BMP file unscaled with its top-left corner one pixel inside the rectangle's; nothing
// when the file cannot be loaded.
V3D_API void DrawBMP(const char* path, CDC* dc, CRect rect);
// The picture's size; 0 x 0 when the file cannot be loaded.
V3D_API void GetBMPWH(const char* path, int& width, int& height);

// An uncompressed 24- or 32-bit picture in a DIB section, rows bottom-up (the first stored row
// is the picture's bottom row), each m_nStride bytes (a multiple of 4).
class V3D_API CDibImage {
public:
    CDibImage();
    ~CDibImage();
    CDibImage(const CDibImage&) = delete;
    CDibImage& operator=(const CDibImage&) = delete;

    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nBytesPerPixel = 0;
    int m_nStride = 0;
    HBITMAP m_hBitmap = nullptr;
    void* m_pBits = nullptr;

    bool Create(int width, int height, int bytesPerPixel);
    // Reads a file; false for a file that is not a 24- or 32-bit BMP, whose size is not
    // positive or exceeds the pixel limit, or that ends early.
    bool LoadBmp(const char* path);
    void* GetRowBits(int y);
    void Free();
};
