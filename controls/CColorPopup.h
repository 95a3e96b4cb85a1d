#pragma once
// The colour palette that drops from a colour button: a "缺省" box, forty
// colour cells in eight columns and a "自定义" box that opens the colour
// dialog. It follows the mouse and the arrow keys, reports the hot colour, and
// ends with Enter, Space or a release inside it (OK) or with Escape, a press
// outside or losing the application's activation (cancel). It deletes itself
// when it ends.

#include "controls/CColorPopupModel.h"

#include <QString>
#include <QWidget>

class Dc;

class CColorPopup : public QWidget {
    Q_OBJECT

public:
    // Opens with its top-left corner at the screen point at, as a pop-up of
    // owner (whose height decides where it goes when it would pass the
    // screen's bottom). An empty text leaves its box out.
    static CColorPopup* Open(const QPoint& at, COLORREF color, QWidget* owner, const QString& defaultText,
                             const QString& customText);

    const CColorPopupModel& Model() const { return m_model; }
    const CColorPopupModel::Layout& GetLayout() const { return m_layout; }
    // Ends the selection: reports SelEndOk or SelEndCancel and closes.
    void EndSelection(bool ok);

Q_SIGNALS:
    // The hot cell changed; its colour (kDefaultColor for the default box,
    // the initial colour for the custom box).
    void SelChange(COLORREF color);
    void SelEndOk(COLORREF color);
    // The initial colour.
    void SelEndCancel(COLORREF color);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    CColorPopup(COLORREF color, QWidget* owner, const QString& defaultText, const QString& customText);
    void LayOut(const QPoint& at, int ownerHeight);
    void ChangeSelection(int index);
    void DrawCell(Dc& dc, int index) const;
    void DrawTextBox(Dc& dc, CRect box, const QString& text, int index) const;

    CColorPopupModel m_model;
    CColorPopupModel::Layout m_layout;
    QString m_strDefaultText;
    QString m_strCustomText;
    bool m_bChildWindowVisible = false;   // the colour dialog is open
    bool m_bEnded = false;
};
