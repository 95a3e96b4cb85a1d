#pragma once
// The four mode tabs of the main window, in mode order, tabs at the bottom.
// The user's choice of a tab asks for that mode; a tab selected by the
// program (after a mode switch or its refusal) asks for nothing.

#include <QTabBar>

class CModeTabCtrl : public QTabBar {
    Q_OBJECT
public:
    static constexpr int kControlId = 1000;
    static constexpr int kTabWidth = 100;
    static constexpr int kTabHeight = 21;
    static constexpr int kFontPixelHeight = 12;

    explicit CModeTabCtrl(QWidget* parent = nullptr);

    // Selects the tab of a mode without asking for a mode switch; a mode out
    // of range changes nothing.
    void SelectMode(int mode);

Q_SIGNALS:
    // The user chose the tab of this mode.
    void ModeChosen(int mode);

protected:
    QSize tabSizeHint(int index) const override;
};
