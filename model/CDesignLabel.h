#pragma once
// A fixed text on the bill: a caption of the pre-printed form shown on the
// screen, or, with its print flag set, a text printed onto the form. While
// the bill is filled in its text window shows the text.

#include "model/CDesignObject.h"

class CTextStatic;

class CDesignLabel : public CDesignObject {
public:
    static const CRuntimeClass classCDesignLabel;
    // Control id of the text window.
    static constexpr int kTextWindowId = 6200;

    CDesignLabel();
    explicit CDesignLabel(const CRect& screenRect);
    CDesignLabel(const CDesignLabel& other);

    const CRuntimeClass* GetRuntimeClass() const override { return &classCDesignLabel; }
    std::unique_ptr<CDesignObject> Clone() const override;
    void Serialize(CArchive& ar) override;

    void SetText(const QString& text) override;
    bool SetAlign(int code) override;
    bool GetAlign(int* code) const override;
    bool SetFont(const LOGFONT& font) override;
    bool GetFont(LOGFONT* font) const override;
    void ShowChild(bool show) override;
    void Draw(Dc& dc) override;
    void RepositionChild() override;
    int Print(Dc& dc) override;
    void DrawPreview(Dc& dc) override;
    int EditProperties() override;
    bool IsEqual(const CDesignObject* other, int flags) const override;

    CTextStatic* TextWindow() const;
    // DrawText flags of an alignment code.
    static unsigned AlignFormat(int code);

    QString m_strText;
    LOGFONT m_lf;                          // heights and widths in 0.1 mm
    std::int32_t m_nAlign = kDefaultAlign;
    COLORREF m_crBk = RGB(255, 255, 255);  // of the text window
    std::int32_t m_bMultiLine = 0;
    std::int32_t m_bTransparent = 1;
    std::int32_t m_bBorder = 0;

    // Single line, centred both ways.
    static constexpr int kDefaultAlign = 12;
    // A code of this or more is vertically centred; the rest is the horizontal part.
    static constexpr int kVerticalCentre = 8;

private:
    void Init();
    void CreateTextWindow();
    // The label's text into r with a font of the given height and width.
    void DrawLabelText(Dc& dc, const CRect& r, int fontHeight, int fontWidth, unsigned flags);
    // Flags of the printed text: a multi-line layout breaks words.
    unsigned PrintFormat() const;
};
