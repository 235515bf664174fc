#include "dxf/model/EntCircle.h"

#include "dxf/model/DxfRecordTable.h"
#include "foundation/Foundation.h"

using namespace v3d_internal;

namespace {

// The circle's groups, six decimals in both forms; the arc has the same with its angles between
// its two subclass markers.
using CircleGroup = DxfGroup<ACAD_CIRCLE>;
const CircleGroup kCircleGroups[] = {
    CircleGroup::Real(" 10", &ACAD_CIRCLE::x, 6, 6),
    CircleGroup::Real(" 20", &ACAD_CIRCLE::y, 6, 6),
    CircleGroup::Real(" 30", &ACAD_CIRCLE::z, 6, 6),
    CircleGroup::Real(" 40", &ACAD_CIRCLE::R, 6, 6),
    CircleGroup::Real(" 48", &ACAD_CIRCLE::LTScale, 6, 6),
};
const DxfEntityForm kCircleForm = {"CIRCLE", "AcDbCircle", true};

using ArcGroup = DxfGroup<ACAD_ARC>;
const ArcGroup kArcGroups[] = {
    ArcGroup::Real(" 10", &ACAD_ARC::x, 6, 6),
    ArcGroup::Real(" 20", &ACAD_ARC::y, 6, 6),
    ArcGroup::Real(" 30", &ACAD_ARC::z, 6, 6),
    ArcGroup::Real(" 40", &ACAD_ARC::R, 6, 6),
    ArcGroup::Literal("100", "AcDbArc", kAC1015),
    ArcGroup::Real(" 50", &ACAD_ARC::StartAngle, 6, 6),
    ArcGroup::Real(" 51", &ACAD_ARC::EndAngle, 6, 6),
    ArcGroup::Real(" 48", &ACAD_ARC::LTScale, 6, 6),
};
const DxfEntityForm kArcForm = {"ARC", "AcDbCircle", true};

// Fields the circle and the arc share: centre, radius and line-type scale.
template <class T>
void IniCircleFields(T& e)
{
    e.x = e.y = e.z = 0;
    e.R = 1.0f;
    e.LTScale = 1.0f;
}

} // namespace

// ---- ACAD_CIRCLE ----------------------------------------------------------------------------

void ACAD_CIRCLE::Ini()
{
    ACAD_ENTITY::Ini();
    IniCommon();
    IniCircleFields(*this);
}

V3D_ENTITY_TABLE_RECORD(ACAD_CIRCLE, "CIRCLE", kCircleForm, kCircleGroups)

// ---- ACAD_ARC -------------------------------------------------------------------------------

void ACAD_ARC::Ini()
{
    ACAD_ENTITY::Ini();
    IniCommon();
    IniCircleFields(*this);
    StartAngle = 0;
    EndAngle = 90.0f;
}

V3D_ENTITY_TABLE_RECORD(ACAD_ARC, "ARC", kArcForm, kArcGroups)
