#pragma once
// The field of a cheque that carries its payment password: a grid of twelve
// boxes in two rows of six labelled 密 over 码, or the hint "须填密码", above a
// field for typing the digits. The value is plain user data held by the
// part's window: it comes from the user or from the bill view's payment-
// password computation, and is not stored in the template file.

#include "model/CDesignObject.h"
#include "model/PasswordLayout.h"

class CPasswordFieldWnd;

class CDesignPassword : public CDesignObject {
public:
    static const CRuntimeClass classCDesignPassword;
    static constexpr int kWindowId = 6005;
    static constexpr int kMinSize = 10;   // view units, both ways

    CDesignPassword();
    explicit CDesignPassword(const CRect& screenRect);
    CDesignPassword(const CDesignPassword& other);

    const CRuntimeClass* GetRuntimeClass() const override { return &classCDesignPassword; }
    std::unique_ptr<CDesignObject> Clone() const override;
    void Serialize(CArchive& ar) override;

    void SetText(const QString& text) override;
    QString GetText() const override;
    void Draw(Dc& dc) override;
    int Print(Dc& dc) override;
    void DrawPreview(Dc& dc) override;
    void RepositionChild() override;
    int EditProperties() override;
    bool IsEqual(const CDesignObject* other, int flags) const override;
    bool SetFont(const LOGFONT& font) override;
    bool GetFont(LOGFONT* font) const override;
    bool TakesTabInput() const override { return true; }

    CPasswordFieldWnd* Window() const;

    std::int32_t m_bRecording = 1;
    LOGFONT m_lf;                      // lfHeight in template units
    std::int32_t m_nPasswordType = kPasswordGrid;
    std::int32_t m_bTransparent = 1;
    COLORREF m_crLine = RGB(0, 0, 0);

private:
    void Init();
    void CreateWindow();
    // The grid's lines and labels or the hint, in the selected pen and font.
    void DrawFace(Dc& dc, const PasswordLayout& layout);
};
