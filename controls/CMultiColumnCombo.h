#pragma once
// An edit with a drop-down list of several columns: the input of drop-down
// parts while a bill is filled in. Typing searches the list (the first row
// whose first column contains the text, ignoring case) and drops it down by
// itself; Up and Down walk the rows; F4 or Alt+Up/Down or the button toggle
// the list; Enter commits the selected row without closing the dialog;
// Escape with the list shown only closes the list. A committed row puts the
// text of the display column into the edit and raises SelChange.
//
// The list is a borderless top-level table below the control that never
// takes the keyboard focus; while it is shown, a click anywhere else closes it.

#include <QLineEdit>
#include <QTableWidget>
#include <QWidget>

#include <functional>
#include <optional>

class CMultiColumnCombo : public QWidget {
    Q_OBJECT
public:
    static constexpr int kListHeight = 100;        // pixels
    static constexpr int kFirstColumnWidth = 128;
    static constexpr int kButtonWidth = 18;        // the edit stops this far from the right edge

    explicit CMultiColumnCombo(int displayColumn = 0, QWidget* parent = nullptr);
    ~CMultiColumnCombo() override;

    void SetCurSel(int row);
    int GetCurSel() const;
    bool IsDropped() const;
    void ShowDropDown(bool show);
    QTableWidget* GetListCtrl() const { return List(); }
    QLineEdit* GetEdit() const { return m_edit; }
    // Makes clicks outside the shown list close it (done whenever it is shown).
    void CaptureList();
    // Commits the selected row: its display-column text into the edit, SelChange.
    void SelectCurrent();
    // The search made while typing; -1 (and the list unchanged) when no row matches.
    int FindAndSelect(const QString& text);
    void RecalcLayout();

    // A row with text in column 0, inserted as the first row.
    int InsertItem(const QString& text);
    // The first row from start on, wrapping past the last row, whose column-0
    // text equals text exactly; -1 when none does or start is not a row.
    int FindItem(int start, const QString& text) const;
    // Deletes every row, then every column.
    void ResetContent();

    // The control's own text: setting it also sets the edit's.
    void SetWindowText(const QString& text);
    QString GetWindowText() const { return m_text; }

    // Decides on leaving the field whether it is the payee field of a cheque
    // template; when it is, a payee number typed into it becomes the
    // payee's name from the account set's payee document.
    void SetPayeeFieldCheck(std::function<bool()> check) { m_isPayeeField = std::move(check); }
    // The account set's payee document.
    static QString PayeeDocumentPath();
    // The name (column 2) of the first payee row whose number (column 1)
    // equals text ignoring case; nothing when no row does or the document
    // cannot be read.
    static std::optional<QString> LookUpPayee(const QString& text, const QString& documentPath);

    // The drop-down button, in the control's coordinates.
    QRect ButtonRect() const;

Q_SIGNALS:
    // A row was committed ("MCCBN_SELCHANGE").
    void SelChange();
    // The edit gained (true) or lost (false) the keyboard focus.
    void EditFocusChanged(bool gained);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool EditKey(QKeyEvent* event);
    void EditLostFocus();
    void ReleaseButton();
    void FitColumns();
    // The list, made when first needed: a drop-down of a template that is
    // read and never opened need not build a table window.
    QTableWidget* List() const;
    void PlaceList() const;

    int m_displayColumn = 0;
    QLineEdit* m_edit = nullptr;      // child widget
    mutable QTableWidget* m_list = nullptr;   // child top-level window, or null until needed
    bool m_buttonPressed = false;
    bool m_typed = false;             // set by keys, cleared when a row is committed
    bool m_capturing = false;
    QString m_text;
    std::function<bool()> m_isPayeeField;
};
