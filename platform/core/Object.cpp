/*
 * Gives objects a runtime type: a class record holds its name, schema, factory and base, and type
 * tests walk the base links. Records are chained into lists through a link inside the record
 * itself, so a record can be in one list at a time. AFX_CLASSINIT objects enter records in the
 * main list, and lookup by name searches that list before the added search lists. The lists own
 * neither the records nor each other.
 */
#include "platform/core/Object.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Schema 0xFFFF marks a class as not serializable, and the null base ends every walk up from a
// derived class.
CRuntimeClass CObject::classCObject = {"CObject", (int)sizeof(CObject), 0xFFFF, nullptr, nullptr,
                                       nullptr};

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

BOOL CObject::IsSerializable() const
{
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}

void CObject::Serialize(CArchive&) {}

CObject* CRuntimeClass::CreateObject()
{
    if (!m_pfnCreateObject) return nullptr;
    return m_pfnCreateObject();
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    if (!pBaseClass) return FALSE;
    // The walk starts at the class itself, so a class counts as derived from itself. Records are
    // compared by address, not by name.
    for (const CRuntimeClass* p = this; p; p = p->m_pBaseClass)
        if (p == pBaseClass) return TRUE;
    return FALSE;
}

namespace {
std::vector<CRuntimeClassList*>& SearchLists()
{
    // Never destroyed: modules may remove their lists while static objects are destroyed.
    static std::vector<CRuntimeClassList*>* lists = new std::vector<CRuntimeClassList*>;
    return *lists;
}
} // namespace

CRuntimeClass* CRuntimeClass::FromName(const char* lpszClassName)
{
    if (!lpszClassName) return nullptr;
    if (CRuntimeClass* p = AfxGetRuntimeClassList().Find(lpszClassName)) return p;
    for (CRuntimeClassList* list : SearchLists())
        if (CRuntimeClass* p = list->Find(lpszClassName)) return p;
    // The root class is matched by name here, so it is found even when no list holds it.
    if (std::strcmp(lpszClassName, "CObject") == 0) return &CObject::classCObject;
    return nullptr;
}

CObject* CRuntimeClass::CreateObject(const char* lpszClassName)
{
    CRuntimeClass* p = FromName(lpszClassName);
    return p ? p->CreateObject() : nullptr;
}

void CRuntimeClassList::AddClass(CRuntimeClass* pClass)
{
    if (!pClass) return;
    // Linking a record a second time would overwrite its next link and could close the chain into
    // a loop.
    for (CRuntimeClass* p = m_pHead; p; p = p->m_pNextClass)
        if (p == pClass) return;
    pClass->m_pNextClass = m_pHead;
    m_pHead = pClass;
}

CRuntimeClass* CRuntimeClassList::Find(const char* lpszClassName) const
{
    if (!lpszClassName) return nullptr;
    for (CRuntimeClass* p = m_pHead; p; p = p->m_pNextClass)
        if (std::strcmp(p->m_lpszClassName, lpszClassName) == 0) return p;
    return nullptr;
}

void CRuntimeClassList::MoveAllTo(CRuntimeClassList& dest)
{
    if (&dest == this || !m_pHead) return;
    // The whole chain goes in front of dest in its own order: A, B moved to a list holding C gives
    // A, B, C.
    CRuntimeClass* last = m_pHead;
    while (last->m_pNextClass) last = last->m_pNextClass;
    last->m_pNextClass = dest.m_pHead;
    dest.m_pHead = m_pHead;
    m_pHead = nullptr;
}

int CRuntimeClassList::GetCount() const
{
    int n = 0;
    for (CRuntimeClass* p = m_pHead; p; p = p->m_pNextClass) ++n;
    return n;
}

CRuntimeClassList& AfxGetRuntimeClassList()
{
    // Constructed on first call, so static AFX_CLASSINIT objects can register whatever order the
    // source files are initialised in.
    static CRuntimeClassList list;
    return list;
}

void AfxAddRuntimeClassSearchList(CRuntimeClassList* pList)
{
    // The main list is left out because FromName already searches it first.
    if (!pList || pList == &AfxGetRuntimeClassList()) return;
    auto& v = SearchLists();
    if (std::find(v.begin(), v.end(), pList) == v.end()) v.push_back(pList);
}

void AfxRemoveRuntimeClassSearchList(CRuntimeClassList* pList)
{
    auto& v = SearchLists();
    v.erase(std::remove(v.begin(), v.end(), pList), v.end());
}

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass)
{
    AfxGetRuntimeClassList().AddClass(pNewClass);
}
