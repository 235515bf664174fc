// Text in the code page a drawing names: UTF-8 from AC1021 on, $DWGCODEPAGE before, "\U+XXXX"
// escapes in any of them. The library keeps GBK in memory (a character GBK lacks as its escape)
// and says ANSI_936 in the files it writes, so that other readers get the same strings back.
#include <cstring>
#include <string>

#include "DxfFixture.h"
#include "tests/common/Ezdxf.h"

using namespace v3dtest;

namespace {

class CodePages : public FormatsTest {};

std::string Header(const char* version, const char* codePage)
{
    std::string h;
    if (version) h += P("  9", "$ACADVER") + P("  1", version);
    if (codePage) h += P("  9", "$DWGCODEPAGE") + P("  3", codePage);
    return Section("HEADER", h + P("  9", "$LTSCALE") + P(" 40", "2.0"));
}

std::string Texts(const char* layer, const char* a, const char* b)
{
    return DxfFile(Table("LAYER", 1, LayerRec(layer)),
                   TextEnt(a, "STANDARD") + TextEnt(b, "STANDARD"));
}

// The library's own texts after reading: the layer name of the table and the two texts.
std::vector<std::string> Read(const std::string& path, float* ltscale = nullptr)
{
    DXF d;
    d.Open_MemDxf();
    if (d.Read_FileDxf_To_Mem(path.c_str()) != 1) return {"<not read>"};
    std::vector<std::string> out;
    if (d.m_Num[DXF_TABLE_LAYER] > 0) out.push_back(d.m_pLayer[0].m_Name);
    for (ACAD_ENTITY* e : Entities(d))
        if (e->GetType() == ACAD_TEXT_TYPE) out.push_back(static_cast<ACAD_TEXT*>(e)->Text);
    if (ltscale) *ltscale = d.m_LTScale;
    return out;
}

TEST_F(CodePages, TextsAreConvertedIntoGbkFromTheDrawingsCodePage)
{
    const struct {
        const char* name;
        std::string file;
        std::vector<std::string> expected;
    } cases[] = {
        // 中文 in UTF-8, Größe with two characters GBK lacks, Привет (GBK has Cyrillic).
        {"AC1021 is UTF-8 whatever code page it names",
         Header("AC1021", "ANSI_1252") + Texts("\xE4\xB8\xAD\xE6\x96\x87",
                                               "Gr\xC3\xB6\xC3\x9F"
                                               "e",
                                               "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"),
         {"中文", "Gr\\U+00F6\\U+00DFe", "Привет"}},
        {"ANSI_1252",
         Header("AC1015", "ANSI_1252") + Texts("L\xC4",
                                               "\xFC"
                                               "ber",
                                               "Ma\xDF"),
         {"L\\U+00C4", "über", "Ma\\U+00DF"}},
        {"ANSI_1251",
         Header("AC1015", "ANSI_1251") + Texts("\xC5", "\xCF\xF0\xE8", "\xA8"),
         {"Е", "При", "Ё"}},
        {"ANSI_936 is GBK",
         Header("AC1015", "ANSI_936") + Texts("中文", "們堃", "x"),
         {"中文", "們堃", "x"}},
        {"no code page: GBK",
         Header("AC1009", nullptr) + Texts("中文", "們", "y"),
         {"中文", "們", "y"}},
        // An escape stands for one character, in GBK files too; one GBK lacks stays as it is.
        {"escapes",
         Header(nullptr, nullptr) + Texts("\\U+4E2D", "a\\U+6587b", "\\U+00DF\\U+zz"),
         {"中", "a文b", "\\U+00DF\\U+zz"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float ltscale = 0;
        EXPECT_EQ(Read(tmp.Write("cp.dxf", c.file), &ltscale), c.expected);
        EXPECT_FLOAT_EQ(ltscale, 2.0f);
        EXPECT_TRUE(Boxes().empty());
    }
}

TEST_F(CodePages, WrittenFilesSayTheyAreGbk)
{
    DXF d;
    ASSERT_TRUE(d.New_MemDxf());
    ASSERT_NE(d.Write_Text(0, 0, 0, 2, 0, "們堃", "STANDARD", "0", "7", "BYLAYER"), nullptr);
    const std::string r12 = tmp.File("w12.dxf"), r2000 = tmp.File("w2000.dxf");
    ASSERT_EQ(d.Write_MemDxf_To_File(r12.c_str()), 1);
    ASSERT_EQ(d.Write_MemDxf_To_File2000(r2000.c_str()), 1);
    for (const char* name : {"w12.dxf", "w2000.dxf"}) {
        SCOPED_TRACE(name);
        const std::string t = tmp.Read(name);
        EXPECT_EQ(CountPairs(t, "  9", "$DWGCODEPAGE"), 1);
        EXPECT_NE(t.find("$DWGCODEPAGE\n  3\nANSI_936\n"), std::string::npos);
        // The double-byte characters are written as they are, not as symbol escapes.
        EXPECT_EQ(CountPairs(t, "  1", "們堃"), 1);
        EXPECT_EQ(Read(tmp.File(name)), (std::vector<std::string>{"0", "們堃"}));
    }
}

// Made by the outside reader, read and written back in both forms by the library, and read
// again by the outside reader: the same strings.
const char kMake[] = R"PY(
import sys, ezdxf
cases = {
    'utf8': ('R2007', None, ['\u4e2d\u6587\u5b57', 'Gr\u00f6\u00dfe Ma\u00df', '\u041f\u0440\u0438\u0432\u0435\u0442 \u043c\u0438\u0440'], '\u4e2d\u6587'),
    '1252': ('R2000', 'ANSI_1252', ['Gr\u00f6\u00dfe Ma\u00df', '\u00c4rger \u00fcber \u00d6l'], '\u00fcber'),
    '1251': ('R2000', 'ANSI_1251', ['\u041f\u0440\u0438\u0432\u0435\u0442 \u043c\u0438\u0440', '\u0401\u043b\u043a\u0430'], '\u0401\u043b\u043a\u0430'),
    '936': ('R2000', 'ANSI_936', ['\u4e2d\u6587\u5b57', '\u5011\u5803'], '\u5011\u5803'),
    'escaped': ('R2000', 'ANSI_1252', ['Ma\u00df'], 'Ma\u00df'),
}
ver, cp, texts, block = cases[sys.argv[2]]
doc = ezdxf.new(ver)
if cp:
    doc.header['$DWGCODEPAGE'] = cp
for t in texts:
    doc.layers.new('L_' + t[:6])
    doc.styles.new('S_' + t[:4], dxfattribs={'font': 'txt'})
# The block names of the first four use characters GBK has; the last one's holds one GBK lacks,
# which the library keeps as its escape.
blk = doc.blocks.new('B_' + block)
blk.add_line((0, 0), (1, 0))
msp = doc.modelspace()
for i, t in enumerate(texts):
    msp.add_text(t, dxfattribs={'layer': 'L_' + t[:6], 'style': 'S_' + t[:4], 'insert': (0, i)})
msp.add_blockref('B_' + block, (5, 5))
doc.saveas(sys.argv[1])
)PY";

const char kCompare[] = R"PY(
import re, sys, ezdxf
def d(s):
    # The DXF escape of one character, in either letter case.
    return re.sub(r'\\[Uu]\+([0-9A-Fa-f]{4})', lambda m: chr(int(m.group(1), 16)), s)
def strings(path):
    doc = ezdxf.readfile(path)
    msp = doc.modelspace()
    return (sorted(d(e.dxf.text) for e in msp.query('TEXT')),
            sorted(d(e.dxf.layer) for e in msp.query('TEXT')),
            sorted(d(e.dxf.style) for e in msp.query('TEXT')),
            sorted(d(e.dxf.name) for e in msp.query('INSERT')),
            sorted(d(l.dxf.name) for l in doc.layers if l.dxf.name.startswith('L_')))
want = strings(sys.argv[1])
for path in sys.argv[2:]:
    got = strings(path)
    if got != want:
        print('DIFFER', path, got, want)
        sys.exit(1)
print('SAME')
)PY";

TEST_F(CodePages, OutsideReaderGetsItsStringsBackThroughBothForms)
{
    V3D_REQUIRE_EZDXF();
    const std::string make = tmp.Write("make.py", kMake);
    const std::string compare = tmp.Write("compare.py", kCompare);
    for (const char* which : {"utf8", "1252", "1251", "936", "escaped"}) {
        SCOPED_TRACE(which);
        // ezdxf 0.18 makes a block record for each block of an R12 file it loads and refuses a
        // name with a backslash there, so an escape in a block name is compared in the AC1015
        // form alone, whose block records the file holds itself.
        const bool r12Too = strcmp(which, "escaped") != 0;
        const std::string made = tmp.File(std::string(which) + ".dxf");
        std::string out;
        ASSERT_EQ(RunPythonScript(make, {made, which}, out), 0) << out;
        DXF d;
        d.Open_MemDxf();
        ASSERT_EQ(d.Read_FileDxf_To_Mem(made.c_str()), 1);
        const std::string r12 = tmp.File(std::string(which) + "_r12.dxf");
        const std::string r2000 = tmp.File(std::string(which) + "_2000.dxf");
        ASSERT_EQ(d.Write_MemDxf_To_File(r12.c_str()), 1);
        ASSERT_EQ(d.Write_MemDxf_To_File2000(r2000.c_str()), 1);
        const int rc = r12Too ? RunPythonScript(compare, {made, r12, r2000}, out)
                              : RunPythonScript(compare, {made, r2000}, out);
        EXPECT_EQ(rc, 0) << out;
        EXPECT_NE(out.find("SAME"), std::string::npos) << out;
    }
}

} // namespace
