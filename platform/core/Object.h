// CObject, the common base with run-time class information, and the class registry.
//
// A class gets its CRuntimeClass through the DECLARE_/IMPLEMENT_ macro pairs:
//   DECLARE_DYNAMIC(C)   / IMPLEMENT_DYNAMIC(C, Base)           GetRuntimeClass, IsKindOf
//   DECLARE_DYNCREATE(C) / IMPLEMENT_DYNCREATE(C, Base)         also CreateObject
//   DECLARE_SERIAL(C)    / IMPLEMENT_SERIAL(C, Base, schema)    also a schema number
// Every IMPLEMENT_ macro enters the class into the current run-time class list
// (AfxGetRuntimeClassList) while the library's globals are constructed, so that classes can be
// found by name (CRuntimeClass::FromName).
#pragma once

#include <type_traits>

#include "platform/core/WinTypes.h"

class CObject;
class CArchive;
class CRuntimeClassList;

struct V3D_API CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                  // 0xFFFF when the class is not serialisable
    CObject* (*m_pfnCreateObject)(); // null when the class cannot be created by name
    CRuntimeClass* m_pBaseClass;     // null for CObject
    CRuntimeClass* m_pNextClass;     // link in the run-time class list holding the class

    // A new object of the class, or null when the class is not dynamically creatable.
    CObject* CreateObject();
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // A registered class by exact name: the current list first, then the added search lists.
    static CRuntimeClass* FromName(const char* lpszClassName);
    static CObject* CreateObject(const char* lpszClassName);
};

// A list of run-time classes, linked through CRuntimeClass::m_pNextClass (a class is in at most
// one list). The newest class is first.
class V3D_API CRuntimeClassList {
public:
    CRuntimeClass* m_pHead = nullptr;

    void AddClass(CRuntimeClass* pClass);
    CRuntimeClass* Find(const char* lpszClassName) const;
    // Moves every class of this list to the front of pDest (keeping their order) and empties
    // this list.
    void MoveAllTo(CRuntimeClassList& dest);
    void RemoveAll() { m_pHead = nullptr; }
    BOOL IsEmpty() const { return m_pHead == nullptr; }
    int GetCount() const;
};

// The list into which IMPLEMENT_ macros register their classes.
V3D_API CRuntimeClassList& AfxGetRuntimeClassList();
// Further lists (one per loaded module) searched by CRuntimeClass::FromName after the current
// one, in the order they were added.
V3D_API void AfxAddRuntimeClassSearchList(CRuntimeClassList* pList);
V3D_API void AfxRemoveRuntimeClassSearchList(CRuntimeClassList* pList);

class V3D_API CObject {
public:
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;

    BOOL IsKindOf(const CRuntimeClass* pClass) const;
    BOOL IsSerializable() const;
    // Stores or loads the object's data; CObject has none.
    virtual void Serialize(CArchive& ar);

    static CRuntimeClass classCObject;
    static CRuntimeClass* GetThisClass() { return &classCObject; }

protected:
    CObject() = default;

public:
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

// Registers a class in the current list while static objects are constructed.
struct V3D_API AFX_CLASSINIT {
    explicit AFX_CLASSINIT(CRuntimeClass* pNewClass);
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                                                                \
public:                                                                                            \
    static CRuntimeClass class##class_name;                                                        \
    static CRuntimeClass* GetThisClass()                                                           \
    {                                                                                              \
        return &class##class_name;                                                                 \
    }                                                                                              \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                              \
    DECLARE_DYNAMIC(class_name)                                                                    \
    static CObject* CreateObject();

// Also gives "ar >> pObject" for a pointer of the class (through CArchive::ReadObject).
#define DECLARE_SERIAL(class_name)                                                                 \
    DECLARE_DYNCREATE(class_name)                                                                  \
    template <class ARCHIVE,                                                                       \
              class = typename std::enable_if<std::is_same<ARCHIVE, CArchive>::value>::type>       \
    friend ARCHIVE& operator>>(ARCHIVE& ar, class_name*& pOb)                                      \
    {                                                                                              \
        pOb = static_cast<class_name*>(ar.ReadObject(RUNTIME_CLASS(class_name)));                  \
        return ar;                                                                                 \
    }

#define V3D_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                   \
    CRuntimeClass class_name::class##class_name = {                                                \
        #class_name, (int)sizeof(class_name),        (wSchema),                                    \
        pfnNew,      RUNTIME_CLASS(base_class_name), nullptr};                                     \
    CRuntimeClass* class_name::GetRuntimeClass() const                                             \
    {                                                                                              \
        return RUNTIME_CLASS(class_name);                                                          \
    }                                                                                              \
    static const AFX_CLASSINIT v3d_classinit_##class_name(RUNTIME_CLASS(class_name));

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                             \
    V3D_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                           \
    CObject* class_name::CreateObject()                                                            \
    {                                                                                              \
        return new class_name;                                                                     \
    }                                                                                              \
    V3D_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                                     \
    CObject* class_name::CreateObject()                                                            \
    {                                                                                              \
        return new class_name;                                                                     \
    }                                                                                              \
    V3D_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject)
