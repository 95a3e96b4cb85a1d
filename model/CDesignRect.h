#pragma once
// A hollow box on the template, usually a frame of the pre-printed form;
// printed only when its print flag is set. It is picked up by its border
// only: a click inside it passes to the parts under it.

#include "model/CDesignObject.h"

class CDesignRect : public CDesignObject {
public:
    static const CRuntimeClass classCDesignRect;

    CDesignRect();
    explicit CDesignRect(const CRect& screenRect);
    CDesignRect(const CDesignRect& other) = default;

    const CRuntimeClass* GetRuntimeClass() const override { return &classCDesignRect; }
    std::unique_ptr<CDesignObject> Clone() const override;
    void Serialize(CArchive& ar) override;

    void Draw(Dc& dc) override;
    int Print(Dc& dc) override;
    void DrawPreview(Dc& dc) override;
    int HitTest(int x, int y) const override;
    bool PtInObject(int x, int y) const override;
    int EditProperties() override;
    bool IsEqual(const CDesignObject* other, int flags) const override;

    std::int16_t m_nLineWidth = 1;   // view units; pixels on the screen
    COLORREF m_crLine = RGB(0, 0, 0);

private:
    void Init();
    // The pen width on a printer: the line width in view units there.
    int PrinterPenWidth(Dc& dc) const;
    void RectangleWithPen(Dc& dc, const CRect& r, int penWidth) const;
};
