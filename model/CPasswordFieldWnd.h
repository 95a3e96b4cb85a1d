#pragma once
// The in-place window of the payment-password part: it paints the box grid
// or the hint with the value's digits, and holds a digits-only edit below
// them in which the user types the password. Leaving the edit takes its
// text over as the value.

#include "model/PasswordLayout.h"
#include "platform/Geometry.h"

#include <QLineEdit>
#include <QWidget>

class CPasswordFieldWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEditId = 8000;

    CPasswordFieldWnd(QWidget* parent, int controlId);

    // The font of the window and its edit (heights in pixels).
    void SetFont(const LOGFONT& font);
    // Places the edit in the lower region (the window's WM_SIZE).
    void Layout();
    // The edit's text and the value together.
    void SetValue(const QString& value);
    const QString& Value() const { return m_strValue; }
    QLineEdit* Edit() const { return m_pEdit; }
    const LOGFONT& Font() const { return m_lf; }
    int GetDlgCtrlID() const { return m_nControlId; }

    // Paints the client area on dc.
    void Paint(Dc& dc);

    // Set by the part.
    COLORREF m_crLine = RGB(0, 0, 0);
    int m_nType = kPasswordGrid;
    int m_bTransparent = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The edit lost the focus: its text becomes the value.
    void OnEditKillFocus();

    int m_nControlId;
    QString m_strValue;
    QLineEdit* m_pEdit;   // child widget
    LOGFONT m_lf;
};
