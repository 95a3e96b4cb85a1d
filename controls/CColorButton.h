#pragma once
// A push button showing a colour swatch and a small down arrow; a click opens
// the colour popup under it. With track selection on, the swatch follows the
// popup's hot cell while it is open. The colour kDefaultColor stands for "the
// default colour" and shows as the default colour (white).

#include "controls/CColorPopupModel.h"

#include <QPointer>
#include <QPushButton>

class CColorPopup;

class CColorButton : public QPushButton {
    Q_OBJECT

public:
    static constexpr COLORREF kDefaultColor = CColorPopupModel::kDefaultColor;

    explicit CColorButton(QWidget* parent = nullptr);
    ~CColorButton() override;

    COLORREF GetColor() const { return m_crColour; }
    // Stores the colour and redraws at once.
    void SetColor(COLORREF color);
    void SetTrackSelection(int track) { m_bTrackSelection = track; }
    int GetTrackSelection() const { return m_bTrackSelection; }
    COLORREF GetDefaultColor() const { return m_crDefaultColour; }
    bool IsPopupOpen() const { return m_bPopupActive; }
    // The popup while it is open.
    CColorPopup* Popup() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    // The colour changed, or the popup's hot cell changed.
    void SelChange(COLORREF color);
    // The popup opened, with the present colour.
    void DropDown(COLORREF color);
    void CloseUp(COLORREF color);
    void SelEndOk(COLORREF color);
    // The selection was cancelled; the colour the popup opened with.
    void SelEndCancel(COLORREF color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OnClicked();
    void OnPopupSelChange(COLORREF color);
    void OnPopupSelEndOk(COLORREF color);
    void OnPopupSelEndCancel(COLORREF color);

    COLORREF m_crColour = kDefaultColor;
    COLORREF m_crDefaultColour = RGB(255, 255, 255);
    QString m_strDefaultText;
    QString m_strCustomText;
    bool m_bPopupActive = false;
    int m_bTrackSelection = 0;
    QPointer<CColorPopup> m_pPopup;
};
