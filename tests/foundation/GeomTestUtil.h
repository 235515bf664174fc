// Helpers shared by the geometry tests: archive round trips through a memory file.
#pragma once

#include <vector>

#include "foundation/Foundation.h"
#include "platform/core/Archive.h"
#include "platform/core/File.h"

namespace v3dtest {

template <class T>
std::vector<BYTE> Store(T& obj)
{
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        obj.Serialize(ar);
        ar.Close();
    }
    const BYTE* p = f.GetBufferData();
    return std::vector<BYTE>(p, p + f.GetLength());
}

template <class T>
void Load(const std::vector<BYTE>& bytes, T& obj)
{
    CMemFile f;
    if (!bytes.empty()) f.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    f.SeekToBegin();
    CArchive ar(&f, CArchive::load);
    obj.Serialize(ar);
}

} // namespace v3dtest
