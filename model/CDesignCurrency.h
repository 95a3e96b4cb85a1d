#pragma once
// The amount box of a Chinese bill: a row of digit columns, one per place
// value from 分 up to 十亿, each digit printed centred in its pre-printed
// box, optionally with a header row naming the places, the currency sign in
// the column before the highest digit, and capital digits. Its in-place
// window shows the same grid on the bill view and holds the amount text.
//
// Spare fields of the base: the third spare value is the currency-sign index,
// the second spare text the packed settings (lowest column and capital
// digits, rebuilt on every store).

#include "model/CDesignObject.h"

class CAmountInputWnd;

class CDesignCurrency : public CDesignObject {
public:
    static const CRuntimeClass classCDesignCurrency;
    // Control id of the input window.
    static constexpr int kInputWindowId = 6002;
    static constexpr int kMinSize = 10;   // view units

    CDesignCurrency();
    explicit CDesignCurrency(const CRect& screenRect);
    CDesignCurrency(const CDesignCurrency& other);

    const CRuntimeClass* GetRuntimeClass() const override { return &classCDesignCurrency; }
    std::unique_ptr<CDesignObject> Clone() const override;
    void Serialize(CArchive& ar) override;
    ScreenRounding GetScreenRounding() const override { return ScreenRounding::Nearest; }
    bool TakesTabInput() const override { return !m_bReadOnly; }

    void SetText(const QString& text) override;
    QString GetText() const override;
    void Draw(Dc& dc) override;
    int Print(Dc& dc) override;
    void DrawPreview(Dc& dc) override;
    void ShowChild(bool show) override;
    void RepositionChild() override;
    // Opens the designer's sheet "金额明细栏属性" (2 when none is registered
    // or the user cancelled); 1 when the part took the new values.
    int EditProperties() override;
    bool IsEqual(const CDesignObject* other, int flags) const override;
    void SetValue(CDesignObject* changed, const QString& text, int message) override;
    bool SetFont(const LOGFONT& font) override;
    bool GetFont(LOGFONT* font) const override;

    CAmountInputWnd* InputWindow() const;

    // The packed settings: the lowest column and the capital-digits switch,
    // each followed by a line feed.
    QString PackSettings() const;
    void UnpackSettings(const QString& packed);

    LOGFONT m_lf;                       // heights in 0.1 mm
    std::int32_t m_bCurrencySign = 1;
    std::int32_t m_bHeader = 1;
    std::int32_t m_bReadOnly = 1;
    std::int32_t m_nHighest = kDefaultHighest;   // place value 3 to 11
    std::int32_t m_nLowest = 0;                  // place value 0 to 6
    std::int32_t m_bTransparent = 0;
    COLORREF m_crLine = RGB(0, 0, 0);
    std::int32_t m_bRecord = 0;
    std::int32_t m_bCapital = 0;
    QString m_strPacked;

    static constexpr int kDefaultHighest = 9;   // 千万

private:
    void Init();
    void CreateInputWindow();
    // The size of "分" in the part's font on the screen at zoom 1.
    CSize MeasuredLabelSize() const;
    // The sign of the currency-sign index.
    QString Sign() const;
};
