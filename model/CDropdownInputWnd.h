#pragma once
// The in-place window of the drop-down part: a caption that shows the value,
// over a multi-column combo box in which the user types or picks it. The
// caption hides while the combo's edit has the focus and comes back with the
// new value when the edit loses it. Leaving the field sends the view the
// part-changed notice (IFillView: the view then recomputes every formula);
// picking a row from the list is signalled (the view then fills the linked
// drop-downs).

#include "platform/Geometry.h"

#include <QWidget>

class CDesignDropdown;
class CDesignObject;
class CMultiColumnCombo;
class CTextStatic;

class CDropdownInputWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kComboId = 6001;
    static constexpr int kCaptionId = 6002;

    CDropdownInputWnd(QWidget* parent, int controlId);

    // The window's font (heights in pixels); the caption's font is fitted
    // again. The combo box takes it when the window is next shown.
    void SetFont(const LOGFONT& font);
    void SetReadOnly(bool readOnly);
    // Draws a one-pixel frame inside the window and lays the children out within it.
    void SetBorder(bool border);
    bool HasBorder() const { return m_bBorder; }
    // The caption's font from the window's: the same, or with fit font the
    // largest height from the window's down to 10 template units at which the
    // caption's text fits its area.
    void FitFontToLabel();

    CMultiColumnCombo* Combo() const { return m_pCombo; }
    CTextStatic* Caption() const { return m_pCaption; }
    const LOGFONT& Font() const { return m_lf; }
    int GetDlgCtrlID() const { return m_nControlId; }

    std::int32_t m_bFitFont = 0;
    CDesignDropdown* m_pPart = nullptr;

Q_SIGNALS:
    // A row of the list was picked; text is the combo's text. The bill view
    // answers with FillFromList(part, text) on every part of the template.
    void RowPicked(CDesignObject* part, const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Layout();
    void OnEditFocusChanged(bool gained);
    void OnSelChange();
    // Whether this is the payee field of a cheque, whose typed payee numbers
    // become names.
    bool IsChequePayeeField() const;

    int m_nControlId;
    CMultiColumnCombo* m_pCombo;   // child widget
    CTextStatic* m_pCaption;       // child widget
    LOGFONT m_lf;
    bool m_bBorder = false;
    bool m_bComboFontPending = false;
};
