/*
 * Makes heap copies of entities, choosing the class by the type the source reports. DxfCloneEntity
 * calls DxfCopyEntity, which calls CopyByClass and turns a failed allocation into nullptr. Because
 * nullptr also answers a null source or a type outside the switch, DxfCloneEntity checks both
 * before it reports a shortage. The caller owns the record it gets.
 */
#include "dxf/model/EntityClone.h"

#include <memory>
#include <new>

#include "dxf/model/EntCircle.h"
#include "dxf/model/EntDimension.h"
#include "dxf/model/EntPolyline.h"
#include "dxf/model/EntSimple.h"
#include "dxf/model/EntText.h"
#include "dxf/model/Hatch.h"
#include "dxf/model/Insert.h"
#include "dxf/model/RecordCopy.h"
#include "foundation/OutOfMemory.h"

namespace {

template <class T>
ACAD_ENTITY* CopyOf(ACAD_ENTITY* src)
{
    // The cast is unchecked, so GetType must name the record's real class.
    return new T(*static_cast<T*>(src));
}

ACAD_ENTITY* CopyByClass(ACAD_ENTITY* src)
{
    switch (src->GetType()) {
    case ACAD_POINT_TYPE: return CopyOf<ACAD_POINT>(src);
    case ACAD_LINE_TYPE: return CopyOf<ACAD_LINE>(src);
    case ACAD_TEXT_TYPE: return CopyOf<ACAD_TEXT>(src);
    case ACAD_CIRCLE_TYPE: return CopyOf<ACAD_CIRCLE>(src);
    case ACAD_ARC_TYPE: return CopyOf<ACAD_ARC>(src);
    case ACAD_POLYLINE_TYPE: {
        // The polyline's copy constructor leaves the owning document null (as its operator=
        // does); a clone keeps it, as the copies of every other class do.
        std::unique_ptr<ACAD_POLYLINE> p(new ACAD_POLYLINE);
        // When the copy fails, p deletes the half-filled polyline on return.
        if (!v3d_internal::DxfPolylineAccess::Copy(*p, *static_cast<ACAD_POLYLINE*>(src)))
            return nullptr;
        return p.release();
    }
    case ACAD_SOLID_TYPE: return CopyOf<ACAD_SOLID>(src);
    case ACAD_3DFACE_TYPE: return CopyOf<ACAD_3DFACE>(src);
    case ACAD_INSERT_TYPE: return CopyOf<ACAD_INSERT>(src);
    case ACAD_DIMENSION_TYPE: return CopyOf<ACAD_DIMENSION>(src);
    case ACAD_HATCH_TYPE: return v3d_internal::DxfHatchAccess::Copy(*static_cast<ACAD_HATCH*>(src));
    default: return nullptr;
    }
}

} // namespace

namespace v3d_internal {

bool DxfIsCopiedClass(ACAD_Entity_Type type)
{
    // A range test: each class in CopyByClass must lie between these two enumerators, or its
    // failed copy goes unreported.
    return type >= ACAD_POINT_TYPE && type <= ACAD_HATCH_TYPE;
}

ACAD_ENTITY* DxfCopyEntity(ACAD_ENTITY* src)
{
    if (src == nullptr) return nullptr;
    try {
        return CopyByClass(src);
    } catch (const std::bad_alloc&) {
        return nullptr; // the new-expression gave back the record; its members cleaned up
    }
}

} // namespace v3d_internal

ACAD_ENTITY* DxfCloneEntity(ACAD_ENTITY* src)
{
    ACAD_ENTITY* copy = v3d_internal::DxfCopyEntity(src);
    if (copy == nullptr && src != nullptr && v3d_internal::DxfIsCopiedClass(src->GetType()))
        v3d_internal::ReportOutOfMemory("DxfCloneEntity");
    return copy;
}
