#pragma once
// The date of a bill: year, month and day written into the gaps before the
// captions 年, 月 and 日 that the form carries. In design the part shows a
// sunken box with caption buttons that can be dragged sideways; while the bill
// is filled in its date window holds and shows the date; printing writes only
// the numerals. A formula over another date part can compute the date.

#include "model/CDesignObject.h"

#include <QDateTime>

class CDateInputWnd;

class CDesignDate : public CDesignObject {
public:
    static const CRuntimeClass classCDesignDate;

    // Which groups the part holds.
    enum Style : std::int16_t {
        kYearMonthDay = 0,
        kYearMonth = 1,
        kYear = 2,
        kMonthDay = 3,
    };
    static constexpr int kStyleCount = 4;

    // Hit codes of the caption boxes.
    static constexpr int kHitFirstCaption = 9;
    static constexpr int kHitSecondCaption = 10;

    CDesignDate();
    explicit CDesignDate(const CRect& screenRect);
    CDesignDate(const CDesignDate& other);

    const CRuntimeClass* GetRuntimeClass() const override { return &classCDesignDate; }
    std::unique_ptr<CDesignObject> Clone() const override;
    void Serialize(CArchive& ar) override;

    // Ignores the text: the date becomes the current date and time.
    void SetText(const QString& text) override;
    // "%d年%d月%d日"; empty while the date is blank.
    QString GetText() const override;
    void Draw(Dc& dc) override;
    int Print(Dc& dc) override;
    void DrawPreview(Dc& dc) override;
    void ShowChild(bool show) override;
    void RepositionChild() override;
    void OnMouseMove(Dc& dc, int x, int y) override;
    void OnLButtonDown(Dc& dc, int x, int y) override;
    void OnLButtonUp(Dc& dc, int x, int y) override;
    int HitTest(int x, int y) const override;
    void SetCursor() override;
    int EditProperties() override;
    bool IsEqual(const CDesignObject* other, int flags) const override;
    void SetValue(CDesignObject* changed, const QString& text, int message) override;
    bool SetFont(const LOGFONT& font) override;
    bool GetFont(LOGFONT* font) const override;
    bool TakesTabInput() const override { return true; }

    void SetDate(const QDateTime& date);
    QDateTime GetDate() const;
    // The smallest extent of the part in view units at zoom 1.
    CSize DateTextExtent() const;
    // Keeps the caption boxes apart and inside the part (view units).
    void ApplyCaptionRules();
    // Width of one caption box in view units at zoom 1.
    int CaptionWidth() const;

    CDateInputWnd* DateWindow() const;

    std::int32_t m_bRecord = 1;
    LOGFONT m_lf;                        // heights in 0.1 mm
    std::int16_t m_nStyle = kYearMonthDay;
    std::int16_t m_nFormat = 0;          // numeral format, 0 to 15
    std::int32_t m_nFirstOffset = 0;     // view units from the left edge
    std::int32_t m_nSecondOffset = 0;
    std::int32_t m_bTransparent = 0;
    std::int32_t m_bShowPicker = 1;
    std::int32_t m_bShowSwitch = 1;      // stored in the header's first value
    std::int32_t m_bPrintState = 1;      // this bill only; not stored

private:
    void Init();
    void CreateDateWindow();
    // The caption boxes' places in view units.
    CRect FirstBox() const;
    CRect SecondBox() const;
    CRect RightBox() const;
    // A caption box dragged to the mouse's x, kept in its limits.
    CRect DraggedBox(int x) const;
    void DrawCaptions(Dc& dc, const CRect& first, const CRect& second, const CRect& right, unsigned format,
                      bool buttons);
};
