#pragma once
// A combo box with a white face, a thin frame in the palette's frame colour
// and a drop button from "combobox.bmp" (four 15 x 16 images: normal, hot,
// pressed, disabled). An editable one narrows its list to the items that
// contain the typed text while the user types, and gives the full list back
// when it is clicked or loses the focus.

#include "controls/CComboFilter.h"
#include "platform/Geometry.h"

#include <QComboBox>
#include <QImage>
#include <QPointer>

class Dc;
class QLineEdit;

class CExtComboBox : public QComboBox {
    Q_OBJECT

public:
    static constexpr int kDropButtonWidth = 15;
    static constexpr int kDropButtonHeight = 16;

    explicit CExtComboBox(QWidget* parent = nullptr);
    ~CExtComboBox() override;

    const CComboFilter& Filter() const { return m_filter; }
    bool IsFocused() const { return m_bFocused; }
    bool IsMouseOver() const { return m_bMouseOver; }
    // The drop button's rectangle in the control.
    CRect DropButtonRect() const;
    // The state image the drop button shows now (0 normal, 1 hot, 3 disabled).
    int DropButtonState() const;

    void showPopup() override;
    void hidePopup() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    void DrawDropButton(Dc& dc, const CRect& rect);
    void DrawComboText(Dc& dc, const CRect& rect);
    void DrawComboFrame(Dc& dc, const CRect& rect);

    // The user edited the text.
    void OnEditChange(const QString& text);
    // Shows items (keeping text and caret) and opens the list.
    void FilterItems(const QStringList& items, const QString& text);
    // Puts the full list back, keeping the text.
    void RestoreItems();

    bool m_bMouseOver = false;
    bool m_bFocused = false;
    bool m_bAutoFilter = true;
    COLORREF m_crHot;

private:
    void HookEdit();
    void PlaceEdit();
    bool IsListShown() const;
    QStringList Items() const;
    void ReplaceItems(const QStringList& items, const QString& text);

    QImage m_skin;
    CComboFilter m_filter;
    QPointer<QLineEdit> m_pHookedEdit;
};
