#include "foundation/Module.h"

#include "foundation/Reporter.h"

// Construction order matters: the information window's owner first (so it is destroyed last,
// after the path strings), then the three path strings.
CString G_strWorkPath;
CString G_strExePath;
CString G_strDesPath;
CString G_strLogFilePath;

int G_bDispQVXX = 1;
int QV_ERROR_CODE = 0;
int QV_OpenFileNum = 0;
CProgressCtrl* g_pQvProgress = nullptr;
CEdit* g_pQvInfo = nullptr;

int SetForOcxUse(int /*use*/)
{
    return 1;
}

void SetMenuMode(int /*mode*/)
{
}
