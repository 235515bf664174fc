// Table and grid controls: the grid window with its in-place editors, hint window and pick
// list, marked-up text, the bitmap combo box and BMP images.
#pragma once

#include "tables/TableMsg.h"
#include "tables/TabEdit.h"
#include "tables/TextExt.h"
#include "tables/DibImage.h"
#include "tables/PopupTip.h"
#include "tables/TableWnd.h"
#include "tables/GangJin.h"
#include "tables/EasyCell.h"
#include "tables/EasyTableWnd.h"
#include "tables/TableInputDlg.h"
#include "tables/EasyInput.h"
