#include "dxf/model/Insert.h"

#include <cstring>

#include "dxf/model/DxfRecordTable.h"
#include "dxf/model/ReadShortage.h"

using namespace v3d_internal;

namespace {

// The insert keeps no line type or colour of its own: it writes none, passes over a true colour
// and hands a 6 or 62 group on as extended data. Scale factors keep six decimals in both forms
// (a small scale must not come out as 0), the point and the angle two.
using InsertGroup = DxfGroup<ACAD_INSERT>;
const InsertGroup kInsertGroups[] = {
    InsertGroup::Text<&ACAD_INSERT::m_Layer>("  8", kReadOnly),
    InsertGroup::Text<&ACAD_INSERT::BlockName>("  2"),
    InsertGroup::Real(" 10", &ACAD_INSERT::x, 2, 2),
    InsertGroup::Real(" 20", &ACAD_INSERT::y, 2, 2),
    InsertGroup::Real(" 30", &ACAD_INSERT::z, 2, 2),
    InsertGroup::Real(" 41", &ACAD_INSERT::XScale, 6, 6),
    InsertGroup::Real(" 42", &ACAD_INSERT::YScale, 6, 6),
    InsertGroup::Real(" 50", &ACAD_INSERT::Angle, 2, 2),
    InsertGroup::Skip("420"),
};
const DxfEntityForm kInsertForm = {"INSERT", "AcDbBlockReference", false};

} // namespace

ACAD_INSERT::ACAD_INSERT()
{
    Ini();
}

ACAD_INSERT::~ACAD_INSERT() {}

void ACAD_INSERT::Ini()
{
    ACAD_ENTITY::Ini();
    DxfCopyText(m_Layer, "0");
    m_Color = -1;
    memset(BlockName, 0, sizeof BlockName);
    x = y = z = 0;
    XScale = YScale = 1.0f;
    Angle = 0;
}

int ACAD_INSERT::Read(FILE* fp)
{
    return v3d_internal::DxfGuardRead(*this, "ACAD_INSERT::Read", [&]() -> int {
        Ini();
        return DxfReadEntity(fp, *this, "INSERT", kInsertGroups, false);
    });
}

int ACAD_INSERT::Write(FILE* fp)
{
    return DxfWriteEntity(fp, *this, kInsertForm, kInsertGroups, false);
}

int ACAD_INSERT::Write2000(FILE* fp)
{
    return DxfWriteEntity(fp, *this, kInsertForm, kInsertGroups, true);
}
