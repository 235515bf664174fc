// Texts that hold nothing to show: the memory reader drops them.
#include "FormatsTest.h"

using namespace fmt_test;

namespace {

class ReviewFormats : public FormatsTest {};

TEST_F(ReviewFormats, BlankTextsAreEmpty)
{
    struct Row {
        const char* text;
        int empty;
    };
    const Row rows[] = {{"", 1}, {" ", 1}, {"   ", 1}, {" a", 0}, {"\t", 0}, {"a  ", 0},
                        {"  \xCB\xCE", 0}};
    ACAD_TEXT t;
    for (const Row& r : rows) {
        DxfCopyText(t.Text, r.text);
        EXPECT_EQ(t.IsEmpty(), r.empty) << '"' << r.text << '"';
    }
}

}  // namespace
