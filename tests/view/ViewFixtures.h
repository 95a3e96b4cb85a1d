#pragma once
// What the bill view's tests share: the main window's bars, kept as calls.

#include "QuietFrameBars.h"

#include <QList>
#include <QString>

#include <utility>

// Stands in for the frame's bars while it lives and keeps what the view asked.
class BarsLog : public QuietFrameBars {
public:
    void SelectModeTab(int mode) override { tabs << mode; }
    void ShowToolbarButton(int id, bool show) override { buttons << std::pair{id, show}; }
    void ShowZoomBox(bool show) override { zoomBox << show; }
    void SetZoomText(const QString& text) override { zoomTexts << text; }
    void ShowFormatBar(bool show) override { formatBar << show; }
    void ShowDesignBar(bool show) override { designBar << show; }
    void ShowQuickBar(bool show) override { quickBar << show; }
    void RecalcLayout() override { ++layouts; }

    QList<int> tabs;
    QList<std::pair<int, bool>> buttons;
    QList<bool> zoomBox;
    QStringList zoomTexts;
    QList<bool> formatBar;
    QList<bool> designBar;
    QList<bool> quickBar;
    int layouts = 0;
};
