// The OpenGL text of CShx: outline display lists of "Arial", one set per rendering context.
#include <cmath>
#include <cstring>

#include <GL/gl.h>

#include "render/Shx.h"

namespace {

// One list per byte value, so that base plus any byte of a text stays within the set.
const int kLists = 256;
const int kGlyphs = 255; // characters 0..254; the last list stays empty

} // namespace

unsigned CShx::ListsOfCurrentContext() const
{
    const HGLRC current = wglGetCurrentContext();
    if (current == nullptr) return 0;
    for (const ContextLists& l : m_lists)
        if (l.context == current) return l.base;
    return 0;
}

void CShx::FormTxtList(CDC* pDC)
{
    const HGLRC current = wglGetCurrentContext();
    if (pDC == nullptr || pDC->m_hDC == nullptr || current == nullptr) return;
    // A second call in the same context makes its lists again.
    for (size_t i = 0; i < m_lists.size(); ++i)
        if (m_lists[i].context == current) {
            // Deleting by name is valid only because this entry belongs to the current context. If
            // glGenLists then fails, the context has no set and its texts draw nothing.
            glDeleteLists(m_lists[i].base, kLists);
            m_lists.erase(m_lists.begin() + static_cast<long>(i));
            break;
        }
    const GLuint base = glGenLists(kLists);
    if (base == 0) return;
    CFont font;
    font.CreateFont(-12, 2, 0, 0, 600, FALSE, FALSE, FALSE, 0, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                    ANTIALIASED_QUALITY, 0, "Arial");
    CFont* old = pDC->SelectObject(&font);
    std::memset(m_gmf, 0, sizeof m_gmf);
    wglUseFontOutlines(pDC->m_hDC, 0, kGlyphs, base, 0.0f, 0.0f, WGL_FONT_POLYGONS, m_gmf);
    // The font must leave the DC before DeleteObject, since GDI does not delete a selected object.
    pDC->SelectObject(old);
    font.DeleteObject();
    m_lists.push_back(ContextLists{current, base});
    m_nListBase = base;
    m_bListMade = 1;
}

void CShx::DrawTxtTrueType_OpenGL(float x, float y, float z, const char* text, float height,
                                  float angleZ, float widthFactor, float angleX, float angleY, int,
                                  int)
{
    if (m_pTxtData == nullptr || text == nullptr || !m_bListMade) return;
    // m_bListMade tells only that some context has lists, so the current one is looked up here.
    const unsigned base = ListsOfCurrentContext();
    if (base == 0) return;
    glPushMatrix();
    glTranslatef(x, y, z);
    glRotatef(angleZ, 0, 0, 1);
    if (std::fabs(angleX) > 1e-5f) glRotatef(angleX, 1, 0, 0);
    if (std::fabs(angleY) > 1e-5f) glRotatef(angleY, 0, 1, 0);
    // OpenGL applies the last transform first: glyphs are scaled along their own axes, then
    // turned, then moved. Height 2500 with width factor 0.8 scales by 2 across and 2.5 up.
    glScalef(height * widthFactor * 0.001f, height * 0.001f, 1);
    glPushAttrib(GL_LIST_BIT);
    glListBase(base);
    // Each glyph list ends by moving on by its advance, which places the next glyph; glPopMatrix
    // undoes the sum.
    glCallLists(static_cast<GLsizei>(std::strlen(text)), GL_UNSIGNED_BYTE, text);
    glPopAttrib();
    glPopMatrix();
}
