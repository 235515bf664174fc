// The field as a surface of coloured OpenGL triangles: heights from value[0], colours from the
// alternate value.
#include <GL/gl.h>

#include <cmath>

#include "contours/Chang.h"
#include "contours/ContoursInternal.h"
#include "dxf/model/Palette.h"
#include "platform/core/NumConv.h"
using v3d_internal::to_int_checked;
using v3d_internal::to_int_clamped;

void CChang::DrawYunTu_OpenGL()
{
    if (!CheckIndex(m_nAltIndex, "CChang::DrawYunTu_OpenGL")) return;
    float min = 0, max = 0;
    Extremes(m_nAltIndex, min, max);
    // A constant field would divide 0 by 0: it takes the colour of the maximum.
    const float range = v3d_internal::ColourRange(min, max);
    const CChangNode* nodes = m_arrayNode.GetData();
    const CChangTri* tris = m_arrayTri.GetData();
    for (INT_PTR t = 0, nt = m_arrayTri.GetSize(); t < nt; ++t) {
        if (!TriValid(tris[t])) continue;
        glBegin(GL_TRIANGLES);
        for (int k = 0; k < 3; ++k) {
            const CChangNode& p = nodes[tris[t].m_nNode[k] - 1];
            int index = to_int_clamped<int>((max - p.value[m_nAltIndex]) * 19 / range) + 1;
            if (index < 1) index = 1;
            if (index > 20) index = 20;
            int r = 0, g = 0, b = 0;
            Get_AcadRGB(10 * index, r, g, b);
            glColor3f(r / 255.0f, g / 255.0f, b / 255.0f);
            glVertex3f(p.x, p.value[0], -p.y);
        }
        glEnd();
    }
}
