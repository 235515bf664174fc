/*
 * Defines the point, line, solid and 3D face records mostly as data: the tables map group codes to
 * fields, and the forms hold the record and subclass names. The V3D_ENTITY_TABLE_RECORD lines tie
 * a table and a form to each class. Each Ini resets the common entity part first, then layer, line
 * type and colour, then the geometry, so a group absent from the record leaves a default. Extents
 * are computed here for the point and the line.
 */
#include "dxf/model/EntSimple.h"

#include <algorithm>

#include "dxf/model/DxfRecordTable.h"
#include "foundation/Foundation.h"

using namespace v3d_internal;

namespace {

using PointGroup = DxfGroup<ACAD_POINT>;
const PointGroup kPointGroups[] = {
    PointGroup::Real(" 10", &ACAD_POINT::x, 2, 6),
    PointGroup::Real(" 20", &ACAD_POINT::y, 2, 6),
    PointGroup::Real(" 30", &ACAD_POINT::z, 2, 6),
};
// A point writes no line type or colour in either form.
const DxfEntityForm kPointForm = {"POINT", "AcDbPoint", false};

using LineGroup = DxfGroup<ACAD_LINE>;
const LineGroup kLineGroups[] = {
    LineGroup::Real(" 10", &ACAD_LINE::x1, 2, 6),      LineGroup::Real(" 20", &ACAD_LINE::y1, 2, 6),
    LineGroup::Real(" 30", &ACAD_LINE::z1, 2, 6),      LineGroup::Real(" 11", &ACAD_LINE::x2, 2, 6),
    LineGroup::Real(" 21", &ACAD_LINE::y2, 2, 6),      LineGroup::Real(" 31", &ACAD_LINE::z2, 2, 6),
    LineGroup::Real(" 48", &ACAD_LINE::LTScale, 2, 6),
};
const DxfEntityForm kLineForm = {"LINE", "AcDbLine", true};

// The corner groups shared by the solid and the 3D face.
template <class T>
const DxfGroup<T> kCornerGroups[] = {
    DxfGroup<T>::Real(" 10", &T::x1, 2, 6), DxfGroup<T>::Real(" 20", &T::y1, 2, 6),
    DxfGroup<T>::Real(" 30", &T::z1, 2, 6), DxfGroup<T>::Real(" 11", &T::x2, 2, 6),
    DxfGroup<T>::Real(" 21", &T::y2, 2, 6), DxfGroup<T>::Real(" 31", &T::z2, 2, 6),
    DxfGroup<T>::Real(" 12", &T::x3, 2, 6), DxfGroup<T>::Real(" 22", &T::y3, 2, 6),
    DxfGroup<T>::Real(" 32", &T::z3, 2, 6), DxfGroup<T>::Real(" 13", &T::x4, 2, 6),
    DxfGroup<T>::Real(" 23", &T::y4, 2, 6), DxfGroup<T>::Real(" 33", &T::z4, 2, 6),
};
// Solid and face share the corner groups, but their outlines run differently: c1, c2, c4, c3 for a
// solid and c1, c2, c3, c4 for a face. Corners copied from one to the other need the last two
// swapped.
const DxfEntityForm kSolidForm = {"SOLID", "AcDbTrace", true};
const DxfEntityForm kFaceForm = {"3DFACE", "AcDbFace", true};

template <class T>
void IniCorners(T& e)
{
    e.x1 = e.y1 = e.z1 = 0;
    e.x2 = e.y2 = e.z2 = 0;
    e.x3 = e.y3 = e.z3 = 0;
    e.x4 = e.y4 = e.z4 = 0;
}

} // namespace

// ---- ACAD_POINT -----------------------------------------------------------------------------

void ACAD_POINT::Ini()
{
    // Ini is not virtual, so the base reset must be called by name. It also drops the owning
    // document and draws a new handle.
    ACAD_ENTITY::Ini();
    // The point reads its line type and colour, so a reset gives them their BYLAYER values.
    IniCommon();
    x = y = z = 0;
}

V3D_ENTITY_TABLE_RECORD(ACAD_POINT, "POINT", kPointForm, kPointGroups)

CFPoint ACAD_POINT::Get_Max_Point()
{
    return CFPoint(x, y, z);
}

CFPoint ACAD_POINT::Get_Min_Point()
{
    return CFPoint(x, y, z);
}

// ---- ACAD_LINE ------------------------------------------------------------------------------

void ACAD_LINE::Ini()
{
    ACAD_ENTITY::Ini();
    IniCommon();
    x1 = y1 = z1 = 0;
    x2 = y2 = z2 = 0; // a coordinate group the file leaves out means 0
    // Unlike the coordinates, a missing group 48 means 1, not 0.
    LTScale = 1.0f;
}

V3D_ENTITY_TABLE_RECORD(ACAD_LINE, "LINE", kLineForm, kLineGroups)

CFPoint ACAD_LINE::Get_Max_Point()
{
    // Each axis is taken separately, so the result need not be an end point: a line from (5, 1, 0)
    // to (2, 7, 0) gives (5, 7, 0) here and (2, 1, 0) as its minimum.
    return CFPoint(std::max(x1, x2), std::max(y1, y2), std::max(z1, z2));
}

CFPoint ACAD_LINE::Get_Min_Point()
{
    return CFPoint(std::min(x1, x2), std::min(y1, y2), std::min(z1, z2));
}

// ---- ACAD_SOLID -----------------------------------------------------------------------------

void ACAD_SOLID::Ini()
{
    ACAD_ENTITY::Ini();
    IniCommon();
    IniCorners(*this);
}

V3D_ENTITY_TABLE_RECORD(ACAD_SOLID, "SOLID", kSolidForm, kCornerGroups<ACAD_SOLID>)

// ---- ACAD_3DFACE ----------------------------------------------------------------------------

void ACAD_3DFACE::Ini()
{
    ACAD_ENTITY::Ini();
    IniCommon();
    IniCorners(*this);
}

V3D_ENTITY_TABLE_RECORD(ACAD_3DFACE, "3DFACE", kFaceForm, kCornerGroups<ACAD_3DFACE>)
