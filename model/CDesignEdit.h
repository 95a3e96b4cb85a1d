#pragma once
// A text or number field of a bill: payee, purpose, account, the amount in
// figures or in words. While the bill is filled in its input window takes the
// user's input and shows the formatted value; in design it is an empty
// sunken field. The field can compute its value from a formula over other
// parts (its data link), show an amount in Chinese capitals or English words,
// format numbers, shrink its font to fit, spread its text, and print its
// value at its place on the form.
//
// Spare fields of the base: the first spare value spreads the text, the
// second shows thousands separators, the first spare text is the currency
// sign, the second holds the packed extra settings (rebuilt on every store).

#include "model/CDesignObject.h"

class CAmountGridEdit;

class CDesignEdit : public CDesignObject {
public:
    static const CRuntimeClass classCDesignEdit;
    // Control id of the input window.
    static constexpr int kInputWindowId = 6000;
    static constexpr int kMinSize = 10;   // view units

    CDesignEdit();
    explicit CDesignEdit(const CRect& screenRect);
    CDesignEdit(const CDesignEdit& other);

    const CRuntimeClass* GetRuntimeClass() const override { return &classCDesignEdit; }
    std::unique_ptr<CDesignObject> Clone() const override;
    void Serialize(CArchive& ar) override;
    ScreenRounding GetScreenRounding() const override { return ScreenRounding::TowardZero; }
    bool TakesTabInput() const override { return !m_bReadOnly; }

    void SetText(const QString& text) override;
    // The value as shown (formatted), not the raw input.
    QString GetText() const override;
    void Draw(Dc& dc) override;
    int Print(Dc& dc) override;
    void DrawPreview(Dc& dc) override;
    void ShowChild(bool show) override;
    void RepositionChild() override;
    // Opens the designer's sheet "编辑栏属性" (2 when none is registered or
    // the user cancelled); 1 when the part took the new values.
    int EditProperties() override;
    bool IsEqual(const CDesignObject* other, int flags) const override;
    void SetValue(CDesignObject* changed, const QString& text, int message) override;
    bool SetAlign(int code) override;
    bool GetAlign(int* code) const override;
    bool SetFont(const LOGFONT& font) override;
    bool GetFont(LOGFONT* font) const override;

    // The value as typed.
    QString RawText() const;
    // Puts the default text into the field: when a bill is prepared.
    void ApplyDefaultText();

    CAmountGridEdit* InputWindow() const;

    // The packed extra settings: eleven lines joined by "\n".
    QString PackSettings() const;
    void UnpackSettings(const QString& packed);

    // DrawText flags of the alignments and the multi-line switch; an unknown
    // horizontal alignment gives unknownHorizontal.
    unsigned TextFormat(unsigned unknownHorizontal) const;

    std::int32_t m_bRecord = 1;
    LOGFONT m_lf;                       // heights in 0.1 mm
    std::int32_t m_bNumeric = 1;
    std::int32_t m_bAmountWords = 1;    // amount conversion
    std::int32_t m_bReadOnly = 0;
    std::int32_t m_bFitFont = 1;
    std::int32_t m_bBorder = 1;
    std::int32_t m_bAutoPercent = 0;
    std::int32_t m_bSelfRef = 0;        // the formula names the part itself
    std::int32_t m_bAutoSerial = 0;     // counted up after each print of a bill that is no cheque
    std::int32_t m_bZeroFill = 1;
    std::int32_t m_nHAlign = kDefaultHAlign;   // 1 left, 2 right, 4 centre; + 8 vertically centred
    std::int32_t m_nVAlign = 1;         // 0 top, 1 centre, 2 bottom
    std::int32_t m_bMultiLine = 0;
    std::int32_t m_nCapitalStyle = 0;
    std::int32_t m_nDecimals = 2;
    std::int32_t m_nSuffix = 0;
    std::int32_t m_nPrefix = 0;
    QString m_strDefault;
    QString m_strPacked;

    static constexpr int kDefaultHAlign = 9;

private:
    void Init();
    void CreateInputWindow();
    // The value of a part as it stands in a formula.
    static QString ValueOf(const CDesignObject& part);
    // The number steps of SetText: words, or thousands and currency sign.
    QString FormatForShow(const QString& text) const;
};
