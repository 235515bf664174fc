// Small DXF texts for the reader tests, built pair by pair.
#pragma once

#include <memory>
#include <string>

#include "FormatsTest.h"

namespace v3dtest {

// Builds one group as two lines. The code is text and goes out as given, so callers supply its
// padding to three characters, as in "  0" or " 70".
inline std::string P(const char* code, const std::string& value)
{
    return std::string(code) + "\n" + value + "\n";
}

// The body must consist of whole pairs; half a pair would swap codes and values up to the end of
// the file.
inline std::string Section(const char* name, const std::string& body)
{
    return P("  0", "SECTION") + P("  2", name) + body + P("  0", "ENDSEC");
}

// The count is written as passed and not derived from the records, so the caller has to keep the
// two in step.
inline std::string Table(const char* name, int count, const std::string& records)
{
    return P("  0", "TABLE") + P("  2", name) + P(" 70", std::to_string(count)) + records +
           P("  0", "ENDTAB");
}

// Carries no handle or subclass marker, so it has the R12 form.
inline std::string LayerRec(const std::string& name, int color = 7,
                            const char* ltype = "CONTINUOUS")
{
    return P("  0", "LAYER") + P("  2", name) + P(" 70", "0") + P(" 62", std::to_string(color)) +
           P("  6", ltype);
}

// Takes the width as text, which lets a test choose its exact spelling.
inline std::string StyleRec(const std::string& name, const char* width)
{
    return P("  0", "STYLE") + P("  2", name) + P(" 70", "0") + P(" 40", "0.0") + P(" 41", width) +
           P(" 50", "0.0") + P(" 71", "0") + P(" 42", "0.2") + P("  3", "txt") + P("  4", "");
}

// Coordinates get six decimals from to_string: 1.5 becomes 1.500000.
inline std::string LineEnt(const std::string& layer, double x1, double y1, double x2, double y2)
{
    return P("  0", "LINE") + P("  8", layer) + P(" 10", std::to_string(x1)) +
           P(" 20", std::to_string(y1)) + P(" 30", "0.0") + P(" 11", std::to_string(x2)) +
           P(" 21", std::to_string(y2)) + P(" 31", "0.0");
}

// extra is appended last and must be whole pairs too.
inline std::string TextEnt(const std::string& text, const char* style, const char* extra = "")
{
    return P("  0", "TEXT") + P("  8", "0") + P(" 10", "1.0") + P(" 20", "2.0") + P(" 30", "0.0") +
           P(" 40", "2.5") + P("  1", text) + P("  7", style) + extra;
}

// A file with the given tables and entities (and blocks, when given).
inline std::string DxfFile(const std::string& tables, const std::string& entities,
                           const std::string& blocks = "")
{
    // BLOCKS stands before ENTITIES, so a block is defined before an insert refers to it.
    std::string s = Section("TABLES", tables);
    if (!blocks.empty()) s += Section("BLOCKS", blocks);
    return s + Section("ENTITIES", entities) + P("  0", "EOF");
}

inline std::string DefaultTables()
{
    return Table("LAYER", 2, LayerRec("0") + LayerRec("WALL", 1));
}

} // namespace v3dtest
