// The in-place editor's frame: its text area, the widget rectangle of the last render, and the
// border and area mark it paints on the layout library's drawing device.
#pragma once

#include <QPoint>
#include <QRect>
#include <memory>
#include <vector>

#include "vexa/Text.h"

class FamilyCaxaEditorAttrib {
public:
    FamilyCaxaEditorAttrib();
    ~FamilyCaxaEditorAttrib();
    FamilyCaxaEditorAttrib(const FamilyCaxaEditorAttrib&) = delete;
    FamilyCaxaEditorAttrib& operator=(const FamilyCaxaEditorAttrib&) = delete;

    // Keeps a reference to the device; its first colour becomes the foreground.
    void SetDevice(CCxGiDevice* pDevice);
    CCxGiDevice* GetDevice() const { return m_device.get(); }
    void SetArea(double width, double height) { m_areaWidth = width, m_areaHeight = height; }
    double GetAreaWidth() const { return m_areaWidth; }
    double GetAreaHeight() const { return m_areaHeight; }
    void SetAreaTop(double top) { m_areaTop = top; }
    double GetAreaTop() const { return m_areaTop; }
    // The widget's rectangle: x1, y1, x2, y2 with both corners inside.
    void SetRect(const QRect& rect) { m_x1 = rect.left(), m_y1 = rect.top(), m_x2 = rect.right(), m_y2 = rect.bottom(); }
    QRect GetRect() const { return QRect(QPoint(m_x1, m_y1), QPoint(m_x2, m_y2)); }
    void SetAreaMarkOn(bool on) { m_areaMarkOn = on; }
    bool IsAreaMarkOn() const { return m_areaMarkOn; }
    int GetForegroundColor() const { return m_foreground; }
    void SetBackgroundColor(int color) { m_background = color; }
    int GetBackgroundColor() const { return m_background; }
    // Testing: the frame as if it had no column record.
    void DropColumnDataForTesting() { m_columnData.reset(); }

    // The border, then the area mark.
    void Draw(CCxGiDevice* pDevice);
    void DrawSpaceBorder(CCxGiDevice* pDevice);
    void DrawAreaMark(CCxGiDevice* pDevice);
    // A widget pixel in drawing units, y from the area's top.
    void ScreenToDrawingPoint(const QPoint& pixel, double& x, double& y) const;

private:
    struct ColumnEntry {
        double width = 0;
        double gap = 0;
    };
    struct ColumnData {
        int count = 0;
        double spacing = 0;
        int kind = 0;
        bool flag = false;
        std::vector<ColumnEntry*> entries;
    };

    CCxPtr<CCxGiDevice> m_device;
    double m_areaWidth = 0;
    double m_areaHeight = 0;
    double m_areaTop = 0;
    int m_x1 = 0, m_y1 = 0, m_x2 = -1, m_y2 = -1;
    std::unique_ptr<ColumnData> m_columnData;
    bool m_areaMarkOn = true;
    int m_foreground = 0;
    int m_background = 0;
};
