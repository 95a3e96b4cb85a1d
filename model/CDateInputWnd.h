#pragma once
// The in-place window of a date part while a bill is filled in: three small
// edits with the year, month and day of the chosen date in the part's numeral
// format, the captions 年, 月 and 日 painted between them, and at the right a
// date picker and a print-switch button. The picker holds the date; the edits
// are rewritten from it when the date, the format or the style changes, and
// otherwise keep what the user typed into them, since that is what prints.

#include "platform/Dc.h"

#include <QDateTime>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <array>

class CDesignDate;
class QDateEdit;
class QToolButton;

// One of the three number fields.
class CDateFieldEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
};

class CDateInputWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kControlId = 6001;
    static constexpr int kFormatCount = 16;

    // Layout rectangles, in this order.
    enum LayoutBox { kFirstEdit, kFirstCaption, kSecondEdit, kSecondCaption, kThirdEdit, kThirdCaption, kPicker, kButton,
                     kLayoutBoxCount };

    explicit CDateInputWnd(QWidget* parent = nullptr);
    ~CDateInputWnd() override;

    // The text of one date number in numeral format `format` (0 to 15); month
    // is true for a month, false for a year or a day.
    static QString FormatDatePart(int format, int value, bool month);
    // The same in the window's format.
    QString FormatDatePart(int value, bool month) const { return FormatDatePart(m_nFormat, value, month); }

    // Sets the picker's date and time and rewrites the edits.
    void SetDate(const QDateTime& dateTime);
    QDateTime GetDate() const { return m_dateTime; }
    // No date: the edits are emptied and stay so until a date is set.
    void SetBlank();
    bool IsBlank() const { return m_bBlank; }
    // Rewrites the three edits from the picker's date.
    void RefreshEdits();

    // The part's settings. A change of format or style rewrites the edits;
    // the same values again leave what the user typed.
    void SetCaptionPositions(int firstX, int secondX);
    void SetFormatAndStyle(int format, int style);
    void SetFlags(bool transparent, bool showPicker, bool showButton);
    void SetPrintState(bool printed);
    bool GetPrintState() const { return m_bPrintState; }
    void SetOwner(CDesignDate* owner) { m_pOwner = owner; }
    CDesignDate* Owner() const { return m_pOwner; }
    // Font of the edits and the captions; heights in pixels.
    void SetDateFont(const LOGFONT& font);
    const LOGFONT& DateFont() const { return m_lf; }

    // The text of edit 0, 1 or 2.
    QString EditText(int index) const;
    CDateFieldEdit* Edit(int index) const { return m_edits[std::size_t(index)]; }
    QDateEdit* Picker() const { return m_pPicker; }
    QToolButton* PrintSwitch() const { return m_pButton; }

    // Lays the controls out over the client area (W x H).
    void LayOut();
    const CRect& LayoutRect(int box) const { return m_rects[std::size_t(box)]; }

    // Paints the frames and the captions on dc (client coordinates).
    void Paint(Dc& dc);

    // What the user did, as the picker and the button report it. A picked
    // date goes to the fill view as the part's new value, a day number ("%f").
    void OnDatePicked(const QDate& date);
    void OnPrintSwitch();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ApplyWidgetFont();
    void UpdateButtonIcon();

    LOGFONT m_lf;
    // A hidden window's edits take their font when shown: a template's parts
    // are read with their windows hidden, and a widget's font change is costly.
    bool m_bWidgetFontPending = false;
    int m_nFirstX = 0;
    int m_nSecondX = 0;
    std::array<CDateFieldEdit*, 3> m_edits{};
    std::int16_t m_nStyle = 0;
    std::int16_t m_nFormat = 0;
    QDateEdit* m_pPicker = nullptr;
    QToolButton* m_pButton = nullptr;
    bool m_bTransparent = false;
    bool m_bShowPicker = false;
    bool m_bShowButton = false;
    bool m_bPrintState = true;
    std::array<CRect, kLayoutBoxCount> m_rects{};
    CDesignDate* m_pOwner = nullptr;

    QDateTime m_dateTime;
    bool m_bBlank = false;
};
