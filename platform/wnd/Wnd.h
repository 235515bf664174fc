// The headless window system: Win32 windows, messages, timers, painting, input, dialogs,
// resources and modules, with the class library's windows, dialogs and controls on top.
#pragma once

#include "platform/wnd/WinUser.h"
#include "platform/wnd/AfxWnd.h"
#include "platform/wnd/AfxModule.h"
#include "platform/wnd/AfxDialog.h"
#include "platform/wnd/AfxControls.h"
#include "platform/wnd/Clipboard.h"
#include "platform/wnd/AfxLists.h"
#include "platform/wnd/AfxMenu.h"
#include "platform/wnd/AfxKitMenu.h"
#include "platform/wnd/AfxApp.h"
#include "platform/wnd/AfxBars.h"
#include "platform/wnd/CommDlg.h"
#include "platform/wnd/AfxDlgs.h"
#include "platform/wnd/AfxPrint.h"
#include "platform/wnd/AfxFrame.h"
#include "platform/wnd/AfxDoc.h"
#include "platform/wnd/AfxPreview.h"
#include "platform/wnd/AfxRich.h"
