// The library's reporter: every failure, warning and note goes through tell_error.
#pragma once

#include "platform/Platform.h"

// code: 0..100 a line in the calculation-information window, 101..200 information box,
// 201..300 warning box, 301..400 error box (also stored in QV_ERROR_CODE); negative codes are
// commands to the information window.
void tell_error(int code, const char* text);
// printf-style front of tell_error.
void tell_error1(int code, const char* format, ...) __attribute__((format(printf, 2, 3)));
// printf-style writer of the debug log file only.
void tell_error2(int code, const char* format, ...) __attribute__((format(printf, 2, 3)));
