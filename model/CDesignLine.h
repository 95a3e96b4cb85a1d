#pragma once
// A straight segment of any direction on the template, usually a rule of the
// pre-printed form; printed only when its print flag is set. Its rectangles
// hold the two end points, not a box: (left, top) is end point 1 and
// (right, bottom) end point 2, in either order. It is hit along a thin band
// around the segment and its end points are dragged one at a time.

#include "model/CDesignObject.h"

// Hit codes of a line besides kHitNothing and kHitBody.
enum LineHitCode : int {
    kHitEndPoint1 = 11,
    kHitEndPoint2 = 12,
};

class CDesignLine : public CDesignObject {
public:
    static const CRuntimeClass classCDesignLine;

    CDesignLine();
    // End points (x1, y1) and (x2, y2) in view units.
    CDesignLine(int x1, int y1, int x2, int y2);
    CDesignLine(const CDesignLine& other) = default;

    const CRuntimeClass* GetRuntimeClass() const override { return &classCDesignLine; }
    std::unique_ptr<CDesignObject> Clone() const override;
    void Serialize(CArchive& ar) override;

    void Draw(Dc& dc) override;
    void DrawTracker(Dc& dc) override;
    int Print(Dc& dc) override;
    void DrawPreview(Dc& dc) override;
    int HitTest(int x, int y) const override;
    bool PtInObject(int x, int y) const override;
    void OnLButtonDown(Dc& dc, int x, int y) override;
    void OnMouseMove(Dc& dc, int x, int y) override;
    void OnLButtonUp(Dc& dc, int x, int y) override;
    void SetCursor() override;
    int EditProperties() override;
    bool IsEqual(const CDesignObject* other, int flags) const override;
    bool KeepsMinimumSize() const override { return false; }

    COLORREF m_crLine = RGB(0, 0, 0);
    std::int16_t m_nLineWidth = 1;   // view units; pixels on the screen

private:
    void Init();
    int PrinterPenWidth(Dc& dc) const;
    void Segment(Dc& dc, const CRect& ends, const DcPen& pen) const;
    // The end points with the dragged ones moved by delta (view units).
    CRect Dragged(const CPoint& delta) const;
    // View-unit end points in client pixels.
    static CRect EndsToClient(const CRect& ends);
    static CRect Normalized(const CRect& ends);
};
