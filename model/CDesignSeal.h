#pragma once
// Marks on the screen where a stamp goes on the bill: an ellipse with a
// five-pointed star inside, in one colour. It shows in design and fill modes
// only: it prints nothing, is absent from the preview and has no properties.

#include "model/CDesignObject.h"

class CDesignSeal : public CDesignObject {
public:
    static const CRuntimeClass classCDesignSeal;

    CDesignSeal();
    explicit CDesignSeal(const CRect& screenRect);
    CDesignSeal(const CDesignSeal& other) = default;

    const CRuntimeClass* GetRuntimeClass() const override { return &classCDesignSeal; }
    std::unique_ptr<CDesignObject> Clone() const override;
    void Serialize(CArchive& ar) override;

    void Draw(Dc& dc) override;
    // No dialog: the part is reported unchanged.
    int EditProperties() override { return 2; }
    bool IsEqual(const CDesignObject* other, int flags) const override;
    bool SetFont(const LOGFONT& font) override;
    bool GetFont(LOGFONT* font) const override;

    COLORREF m_crColour = RGB(0, 0, 0);
    QString m_strText;   // kept with the part, not drawn
    LOGFONT m_lf;        // only its height counts: the star's inset

private:
    void Init();
};
