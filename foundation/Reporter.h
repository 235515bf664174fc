// The library's reporter: every failure, warning and note goes through tell_error.
#pragma once

#include "platform/Platform.h"
#include "platform/core/RuntimeCompat.h"

// code: 0..100 a line in the calculation-information window, 101..200 information box,
// 201..300 warning box, 301..400 error box (also stored in QV_ERROR_CODE); negative codes are
// commands to the information window (see tell_error in Reporter.cpp).
V3D_API void tell_error(int code, const char* text);
// printf-style front of tell_error (the text is cut to 2,999 bytes).
V3D_API void tell_error1(int code, const char* format, ...) __attribute__((format(printf, 2, 3)));
// printf-style writer of the debug log file only (the text is cut to 599 bytes). The log file
// is G_strLogFilePath when set, else the file named by the environment variable
// VANTREL3DBIM_LOG, else wq_temp.txt in the temporary folder. Code -1111 empties it first.
V3D_API void tell_error2(int code, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The path tell_error2 writes to, as chosen above.
V3D_API CString GetQvLogFilePath();

// 1 when the calculation-information window exists and is visible.
V3D_API int IsQvxxVisible();
// Sets the host's progress bar (g_pQvProgress) to percent, kept within 1..100.
V3D_API void Show_QvProgress(int percent);
// Appends a line to the host's information edit (g_pQvInfo) and scrolls it to the end.
V3D_API void Show_QvInfo(CString text);

// A stopwatch that reports through the reporter: mode 0 silent, 1 a line in the information
// window, 2 a line in the log file.
class V3D_API CSpeedBench {
public:
    explicit CSpeedBench(int mode = 1);
    CSpeedBench(const CSpeedBench&) = default;
    CSpeedBench& operator=(const CSpeedBench&) = default;
    virtual ~CSpeedBench() {}

    // Take a reading and show "label h时m分s.mmm秒\t"; return 1.
    int Start(const char* label);
    int End(const char* label);
    int full_time_show(const char* label);
    // Takes a new reading and reports the seconds since the previous one; returns them (1.0
    // when the object had no earlier reading).
    double Run(const char* label);

protected:
    int ShowMessage(const char* text);

    __timeb64 m_tbNow{};
    __timeb64 m_tbPrev{};
    int m_nMode;
    bool m_bHasReading = false;
};
