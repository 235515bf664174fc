// Rebar notations: the host derives a converter from CGangJinBase and registers one object;
// input-table cells in rebar mode parse, normalise and check their values through it.
#pragma once

#include "platform/Platform.h"

class V3D_API CGangJinBase {
public:
    CGangJinBase() = default;
    CGangJinBase(const CGangJinBase& other) = default;
    CGangJinBase& operator=(const CGangJinBase& other) = default;

    int m_nGangJin1 = 0;
    int m_nGangJin2 = 2;
    int m_nGangJin3 = 2;
    int m_nGangJin4 = 0;
    int m_nGangJin5 = 100;
    int m_nGangJin6 = 0;
    int m_nGangJin7 = 0;
    int m_nGangJin8 = 100;

    // 1 when the diameter suits the parameter.
    virtual int FindZhiJin(int diameter, int parameter);
    // Parses with the reinforcement kind known from the fields; -1 when the text cannot be read.
    virtual int FromString_KnowReinID(CString& text);
    // The normalised notation of what was parsed last.
    virtual CString ToString(int mode);
    // Parses in the general way.
    virtual int FromString(CString& text);
};

// Registers the converter (owned by the host); null switches rebar handling off.
V3D_API void SetGangJinObj(CGangJinBase* obj);

namespace v3d_internal {
CGangJinBase* GangJinObj();
// Resets the registered object's fields and gives it the cell's first two parameters.
void PrepareGangJin(CGangJinBase* obj, int para1, int para2);
} // namespace v3d_internal
