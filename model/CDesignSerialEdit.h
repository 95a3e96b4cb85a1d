#pragma once
// A row of equal columns with one character in each: the amount grid of a
// bill, where every column stands for a decimal place from 分 up to 十亿 and
// shows its digit as a capital numeral with the currency guard glyph just
// above the highest digit, or any text written one character per column. Its
// value lives in its digit-box window while the bill is filled in; a data
// link formula can compute it from other parts.

#include "model/CDesignObject.h"
#include "model/SerialDigits.h"

class CSerialEditWnd;

class CDesignSerialEdit : public CDesignObject {
public:
    static const CRuntimeClass classCDesignSerialEdit;
    static constexpr int kWindowId = 6010;

    CDesignSerialEdit();
    explicit CDesignSerialEdit(const CRect& screenRect);
    CDesignSerialEdit(const CDesignSerialEdit& other);

    const CRuntimeClass* GetRuntimeClass() const override { return &classCDesignSerialEdit; }
    std::unique_ptr<CDesignObject> Clone() const override;
    void Serialize(CArchive& ar) override;
    ScreenRounding GetScreenRounding() const override { return ScreenRounding::TowardZero; }

    void SetText(const QString& text) override;
    QString GetText() const override;
    void Draw(Dc& dc) override;
    int Print(Dc& dc) override;
    void DrawPreview(Dc& dc) override;
    void RepositionChild() override;
    int EditProperties() override;
    void SetValue(CDesignObject* changed, const QString& text, int message) override;
    void OnMouseMove(Dc& dc, int x, int y) override;
    void OnLButtonUp(Dc& dc, int x, int y) override;
    bool SetFont(const LOGFONT& font) override;
    bool GetFont(LOGFONT* font) const override;

    // The smallest size that shows every column (view units at zoom 1).
    CSize GetMinSize() const;
    // The places shown: the stored ones kept within 十亿 to 分 (a damaged file
    // may hold any number), the lowest not above the highest.
    int ShownHighest() const;
    int ShownLowest() const;
    int ColumnCount() const { return ShownHighest() - ShownLowest() + 1; }
    CSerialEditWnd* Window() const;

    std::int32_t m_nMode = kSerialAmount;
    std::int32_t m_nHighest = kDefaultHighest;
    std::int32_t m_nLowest = kDefaultLowest;
    std::int32_t m_nEditWidth = 0;     // template units: the character area of each column
    LOGFONT m_lf;                      // lfHeight in template units
    std::int32_t m_bAutoShrink = 1;    // stored and edited only
    std::int32_t m_bRecording = 1;

    static constexpr int kDefaultHighest = 6;   // 万
    static constexpr int kDefaultLowest = 2;    // 元

private:
    void Init();
    void CreateWindow();
    // The labels of the columns laid over r, each in its column's label area.
    void DrawLabels(Dc& dc, const CRect& r, int editWidth, bool buttonFaces);
};
