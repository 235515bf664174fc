// Records described by a table of their groups. A record whose groups come in one order lists
// each group once: its code line as the file shows it, the member it lives in, its kind (integer,
// real, text, a fixed value, or a group the reader passes over), the decimals of a real in each
// form and the forms that write it. The record's reader and both of its writers walk that one
// table; what has no single order stays written by hand beside the table that covers the rest.
#pragma once

#include <cstddef>
#include <cstdio>
#include <utility>

#include "dxf/model/DxfColorGroups.h"
#include "dxf/model/DxfFixedFormat.h"
#include "dxf/model/DxfPairReader.h"
#include "dxf/model/ReadShortage.h"

namespace v3d_internal {

// The forms a group is written in (a group of neither is only read).
enum DxfForms : unsigned char {
    kReadOnly = 0,
    kR12 = 1,
    kAC1015 = 2,
    kBothForms = kR12 | kAC1015,
};

enum class DxfKind : unsigned char {
    Int,     // "%d" of an int member; atoi on reading
    Real,    // "%.<decimals>f" of a float member; atof on reading
    Text,    // a char array member, bounded on reading
    Literal, // a fixed value, written only
    Skip,    // read and passed over (not handed on as extended data)
};

// The group code a code line of a table states ("  8" is 8, "  105" is 105).
constexpr int DxfCodeOf(const char* code)
{
    int v = 0;
    for (; *code != '\0'; ++code)
        if (*code >= '0' && *code <= '9') v = v * 10 + (*code - '0');
    return v;
}

template <class R>
struct DxfGroup {
    const char* code; // the code line without its line end
    DxfKind kind;
    unsigned char forms;       // DxfForms that write it
    bool read;                 // the reader takes it
    unsigned char decimals[2]; // of a real: R12 form, AC1015 form
    int R::*i;
    float R::*f;
    char* (*text)(R&); // the text member
    size_t size;       // its size, terminator included
    const char* literal;
    int number; // the group code of the code line

    static constexpr DxfGroup Int(const char* code, int R::*m, unsigned char forms = kBothForms,
                                  bool read = true)
    {
        return {code,    DxfKind::Int, forms, read,    {0, 0},         m,
                nullptr, nullptr,      0,     nullptr, DxfCodeOf(code)};
    }
    static constexpr DxfGroup Real(const char* code, float R::*m, int decimalsR12, int decimals2000,
                                   unsigned char forms = kBothForms, bool read = true)
    {
        return {code,
                DxfKind::Real,
                forms,
                read,
                {static_cast<unsigned char>(decimalsR12), static_cast<unsigned char>(decimals2000)},
                nullptr,
                m,
                nullptr,
                0,
                nullptr,
                DxfCodeOf(code)};
    }
    template <auto M>
    static constexpr DxfGroup Text(const char* code, unsigned char forms = kBothForms,
                                   bool read = true)
    {
        return {code,    DxfKind::Text,  forms,
                read,    {0, 0},         nullptr,
                nullptr, &TextOf<M>,     sizeof(std::declval<R&>().*M),
                nullptr, DxfCodeOf(code)};
    }
    static constexpr DxfGroup Literal(const char* code, const char* value,
                                      unsigned char forms = kBothForms)
    {
        return {code,    DxfKind::Literal, forms, false, {0, 0},         nullptr,
                nullptr, nullptr,          0,     value, DxfCodeOf(code)};
    }
    static constexpr DxfGroup Skip(const char* code)
    {
        return {code,    DxfKind::Skip, kReadOnly, true,    {0, 0},         nullptr,
                nullptr, nullptr,       0,         nullptr, DxfCodeOf(code)};
    }

private:
    template <auto M>
    static char* TextOf(R& r)
    {
        return r.*M;
    }
};

// Stores the pair in r when the table reads its code; false when it does not.
template <class R, size_t N>
bool DxfReadGroup(R& r, const DxfGroup<R> (&rows)[N], const DxfLine& code, const DxfLine& value)
{
    for (const DxfGroup<R>& g : rows) {
        if (!g.read || code.Code() != g.number) continue;
        switch (g.kind) {
        case DxfKind::Int: r.*g.i = value.ToInt(); break;
        case DxfKind::Real: r.*g.f = value.ToFloat(); break;
        case DxfKind::Text: value.CopyText(g.text(r), g.size); break;
        case DxfKind::Literal:
        case DxfKind::Skip: break;
        }
        return true;
    }
    return false;
}

// Writes the groups of the table that the form writes, in table order.
template <class R, size_t N>
void DxfWriteGroups(DxfOut& out, R& r, const DxfGroup<R> (&rows)[N], bool ac1015)
{
    const unsigned char form = ac1015 ? kAC1015 : kR12;
    for (const DxfGroup<R>& g : rows) {
        if ((g.forms & form) == 0) continue;
        switch (g.kind) {
        case DxfKind::Int: out.Int(g.code, r.*g.i); break;
        case DxfKind::Real:
            out.Real(g.code, static_cast<double>(r.*g.f), g.decimals[ac1015 ? 1 : 0]);
            break;
        case DxfKind::Text: out.Text(g.code, g.text(r)); break;
        case DxfKind::Literal: out.Text(g.code, g.literal); break;
        case DxfKind::Skip: break;
        }
    }
}

// The opening of an entity-like record (an entity, a vertex, a block) in each form: R12 the
// object name and the layer; AC1015 the name, the handle, the entity marker and the layer. With
// ltypeColor the conditional line-type and colour groups follow, and in the AC1015 form the
// record's own subclass marker (when it has one).
struct DxfEntityForm {
    const char* keyword;
    const char* subclass;
    bool ltypeColor;
};

template <class R>
void DxfWriteEntityOpening(DxfOut& out, R& r, const DxfEntityForm& form, bool ac1015)
{
    if (ac1015) {
        DxfWriteEntityHead2000(out, form.keyword, r.m_Handle, r.m_Layer);
    } else {
        out.Text("  0", form.keyword);
        out.Text("  8", r.m_Layer);
    }
    if (form.ltypeColor) DxfWriteLTypeColor(out, r.m_LType, r.m_Color, ac1015);
    if (ac1015 && form.subclass != nullptr) out.Text("100", form.subclass);
}

// An entity record whole: opening, the table's groups, then its member tags.
template <class R, size_t N>
int DxfWriteEntity(FILE* fp, R& e, const DxfEntityForm& form, const DxfGroup<R> (&rows)[N],
                   bool ac1015)
{
    {
        DxfOut out(fp);
        DxfWriteEntityOpening(out, e, form, ac1015);
        DxfWriteGroups(out, e, rows, ac1015);
    }
    e.WriteExtData(fp);
    return 1;
}

// Reads an entity record after its reset: 0 when the first pair is not the record's start. The
// layer, line-type and colour groups come first unless the record says otherwise (its table then
// reads what it keeps of them); the pairs the table does not read go to the entity's
// extended-data reader.
template <class R, size_t N>
int DxfReadEntity(FILE* fp, R& e, const char* keyword, const DxfGroup<R> (&rows)[N],
                  bool commonGroups = true)
{
    DxfPairReader in(fp);
    if (!in.Open(keyword)) return 0;
    while (in.Next()) {
        if (commonGroups && DxfReadCommonGroup(e, in.code, in.value)) continue;
        if (DxfReadGroup(e, rows, in.code, in.value)) continue;
        e.ReadExtData(in.code.c_str(), in.value.c_str(), fp);
    }
    return 1;
}

// Reads a table record in place (its current values stay where the file gives none): 0 when the
// first pair is not the record's start; pairs the table does not read are passed over.
template <class R, size_t N>
int DxfReadTableRecord(FILE* fp, R& t, const char* keyword, const DxfGroup<R> (&rows)[N])
{
    DxfPairReader in(fp);
    if (!in.Open(keyword)) return 0;
    while (in.Next()) DxfReadGroup(t, rows, in.code, in.value);
    return 1;
}

// The opening of a table record: R12 the object name; AC1015 the name, the handle under the
// record's handle code, the symbol-table marker and the table's own marker.
inline void DxfWriteTableOpening(DxfOut& out, const char* keyword, const char* handleCode,
                                 int handle, const char* subclass, bool ac1015)
{
    out.Text("  0", keyword);
    if (!ac1015) return;
    out.Hex(handleCode, static_cast<unsigned>(handle));
    out.Text("100", "AcDbSymbolTableRecord");
    out.Text("100", subclass);
}

} // namespace v3d_internal

// Defines the construction (with the record's defaults, Ini), the destruction, the reading and
// both writers of an entity record whose groups all come in one order: the table `groups`, the
// opening `form`, and the object name `keyword` the reader expects.
#define V3D_ENTITY_TABLE_RECORD(Class, keyword, form, groups)                                      \
    Class::Class()                                                                                 \
    {                                                                                              \
        Ini();                                                                                     \
    }                                                                                              \
    Class::~Class() {}                                                                             \
    int Class::Read(FILE* fp)                                                                      \
    {                                                                                              \
        return v3d_internal::DxfGuardRead(*this, #Class "::Read", [&]() -> int {                   \
            Ini();                                                                                 \
            return v3d_internal::DxfReadEntity(fp, *this, keyword, groups);                        \
        });                                                                                        \
    }                                                                                              \
    int Class::Write(FILE* fp)                                                                     \
    {                                                                                              \
        return v3d_internal::DxfWriteEntity(fp, *this, form, groups, false);                       \
    }                                                                                              \
    int Class::Write2000(FILE* fp)                                                                 \
    {                                                                                              \
        return v3d_internal::DxfWriteEntity(fp, *this, form, groups, true);                        \
    }
