/*
 * Paints the in-place editor's frame on a drawing device and turns widget pixels into drawing
 * units. The border follows the stored widget rectangle, in pixels; the area mark follows the
 * area's top and height, in drawing units, so both must be current before a draw. Painting uses
 * the device passed in, while the pixel conversion uses the one kept by SetDevice.
 */
#include "FamilyCaxaEditorAttrib.h"

#include <cmath>

#include "vexa/Services.h"

namespace {
constexpr int kBorderColor = 0x373737;
constexpr int kAreaMarkColor = 0xDADADA;
constexpr int kPenSolid = 0;
constexpr int kPenDashed = 2;
}  // namespace

FamilyCaxaEditorAttrib::FamilyCaxaEditorAttrib() : m_columnData(new ColumnData()) {}

FamilyCaxaEditorAttrib::~FamilyCaxaEditorAttrib() {
    if (m_columnData)
        for (ColumnEntry* pEntry : m_columnData->entries) delete pEntry;
    m_columnData.reset();
    m_device.Reset();
}

void FamilyCaxaEditorAttrib::SetDevice(CCxGiDevice* pDevice) {
    // The new reference is taken before the old pointer is replaced, so setting the device already
    // held cannot drop its last one.
    if (pDevice) pDevice->AddRef();
    m_device = CCxPtr<CCxGiDevice>(pDevice);
    if (pDevice) m_foreground = pDevice->GetForeground();
}

void FamilyCaxaEditorAttrib::Draw(CCxGiDevice* pDevice) {
    DrawSpaceBorder(pDevice);
    DrawAreaMark(pDevice);
}

void FamilyCaxaEditorAttrib::DrawSpaceBorder(CCxGiDevice* pDevice) {
    DBG_WARN_AND_RETURN_VOID_UNLESS(m_columnData, L"m_columnData为空", L"carvel", L"2026-12-27");
    DBG_WARN_AND_RETURN_VOID_UNLESS(pDevice, L"i_pDevice为空", L"carvel", L"2026-12-27");
    if (m_columnData->kind != 0) return;
    pDevice->SetPen(kPenSolid, 1, kBorderColor);
    // Both corners lie inside the rectangle, so x1 = 0 and x2 = 99 give w = 99, the last column,
    // not the width of 100.
    const int w = m_x2 - m_x1;
    const int h = m_y2 - m_y1;
    pDevice->DrawLinePixel(QPointF(0, 0), QPointF(w + 1, 0));
    pDevice->DrawLinePixel(QPointF(w, 0), QPointF(w, h + 1));
    pDevice->DrawLinePixel(QPointF(0, h), QPointF(w + 1, h));
    pDevice->DrawLinePixel(QPointF(0, 0), QPointF(0, h + 1));
}

void FamilyCaxaEditorAttrib::DrawAreaMark(CCxGiDevice* pDevice) {
    if (!m_areaMarkOn || !pDevice) return;
    const QPoint top = pDevice->DrawingToPixel(QPointF(0, m_areaTop));
    const QPoint bottom = pDevice->DrawingToPixel(QPointF(0, m_areaTop - m_areaHeight));
    if (std::abs(bottom.y() - top.y()) <= 3) return;
    pDevice->SetPen(kPenDashed, 1, kAreaMarkColor);
    const double u = pDevice->GetPixelLength();
    const QRectF view = pDevice->GetViewWindow();
    const double y = m_areaTop - m_areaHeight;
    pDevice->DrawLine(view.x() + view.width() - u, y, view.x() + u, y);
    // Leaves a solid white pen, so later drawing does not inherit the dashes.
    pDevice->SetPen(kPenSolid, 1, 0xFFFFFF);
}

void FamilyCaxaEditorAttrib::ScreenToDrawingPoint(const QPoint& pixel, double& x, double& y) const {
    DBG_WARN_AND_RETURN_VOID_UNLESS(m_device, L"i_pDevice为空", L"carvel", L"2026-12-27");
    const QPointF point = m_device->PixelToDrawing(pixel);
    x = point.x();
    // With the area's top at 10, a point at 7 gives -3.
    y = point.y() - m_areaTop;
}
