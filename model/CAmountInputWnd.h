#pragma once
// The in-place window of an amount box on the bill view: it paints the same
// grid of digit columns as the printed box, with the amount's digits in their
// columns, and holds the amount text of the part. A click on the digits opens
// a right-aligned number edit where the user types the amount; leaving the
// edit stores it with two decimals and tells the bill view that the part
// changed. On cheques a box labelled 限 and 额 at the right end opens the
// magnitude list, which puts the currency sign at a chosen place while the
// amount is left empty.
//
// The part sets the members whenever it repositions the window.

#include "model/CAmountUnitList.h"
#include "model/OwnedWidget.h"
#include "platform/Dc.h"

#include <QString>
#include <QWidget>

class CDesignObject;
class CNumberEdit;

class CAmountInputWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEditId = 1000;

    explicit CAmountInputWnd(QWidget* parent = nullptr);
    ~CAmountInputWnd() override;

    // The window's font (heights in pixels), for the grid and the edit.
    void SetAmountFont(const LOGFONT& font);
    const LOGFONT& AmountFont() const { return m_lfFont; }

    // A place chosen in the magnitude list (-1 none): the sign stands there
    // while the amount is empty, so the part's amount is cleared.
    void OnLimitChosen(int place);

    // Places the number edit (and the magnitude list) in the window.
    void UpdateLayout();
    // Paints the client area on dc.
    void Paint(Dc& dc);
    // A click at a client point.
    void OnLButtonDown(const CPoint& point);
    // The number edit with the amount in it, focused.
    void OpenEdit();
    // What leaving the number edit does: stores, notifies, repaints.
    void FinishEditing();

    // What the number edit shows of an amount: the amount, or when it holds a
    // '.', its digit text with the point before the last two digits (0.05
    // shows .05).
    static QString EditText(const QString& amount);

    CNumberEdit* NumberEdit() const { return m_edit; }
    CAmountUnitList* UnitList() const { return m_wndUnits.get(); }

    int m_nHighest = 9;
    int m_nLowest = 0;
    bool m_bHeader = true;
    bool m_bCurrencySign = true;
    bool m_bTransparent = false;
    int m_nCurrencyIndex = 0;
    QString m_strAmount;
    CRect m_rcInView;            // the box at the view's zoom; locates the background picture
    COLORREF m_crLine = RGB(0, 0, 0);
    bool m_bReadOnly = true;
    bool m_bCapital = false;
    int m_nLimitPlace = -1;
    int m_nLimitWidth = 0;
    bool m_bLimitBox = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The part of the open template whose window this is, or null.
    CDesignObject* OwningPart() const;
    // Width of one column at the right end: the limit area.
    int LimitAreaWidth() const;
    // Height of a line of the window's font.
    int LineHeight() const;

    LOGFONT m_lfFont;
    CNumberEdit* m_edit;                     // child, deleted with the window
    OwnedWidget<CAmountUnitList> m_wndUnits; // a child of the bill view
};
