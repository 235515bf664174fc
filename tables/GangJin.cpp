/*
 * Keeps the pointer to the host's rebar converter and supplies base conversions that read nothing
 * until a derived class overrides them.
 */
#include "tables/GangJin.h"

namespace {
CGangJinBase* g_pGangJin = nullptr;
}

int CGangJinBase::FindZhiJin(int, int)
{
    return 0;
}
int CGangJinBase::FromString_KnowReinID(CString&)
{
    return 0;
}
CString CGangJinBase::ToString(int)
{
    return CString();
}
int CGangJinBase::FromString(CString&)
{
    return 0;
}

void SetGangJinObj(CGangJinBase* obj)
{
    g_pGangJin = obj;
}

namespace v3d_internal {
CGangJinBase* GangJinObj()
{
    return g_pGangJin;
}

// Assigning through the base type resets only the base fields; those a derived class adds stay.
// obj must not be null.
void PrepareGangJin(CGangJinBase* obj, int para1, int para2)
{
    *obj = CGangJinBase();
    obj->m_nGangJin1 = para1;
    obj->m_nGangJin2 = para2;
}
} // namespace v3d_internal
