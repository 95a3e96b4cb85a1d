#pragma once
// Stands in for the main frame's bars while it lives: registered as the
// frame, it ignores every request. Tests override only what they watch.

#include "view/IMainFrameBars.h"

class QuietFrameBars : public IMainFrameBars {
public:
    QuietFrameBars() { SetMainFrameBars(this); }
    ~QuietFrameBars() override { SetMainFrameBars(nullptr); }
    QuietFrameBars(const QuietFrameBars&) = delete;
    QuietFrameBars& operator=(const QuietFrameBars&) = delete;

    void SelectModeTab(int) override {}
    void ShowToolbarButton(int, bool) override {}
    void ShowZoomBox(bool) override {}
    void SetZoomText(const QString&) override {}
    void ShowFormatBar(bool) override {}
    void ShowDesignBar(bool) override {}
    void ShowQuickBar(bool) override {}
    void RecalcLayout() override {}
    void SetStatusText(int, const QString&) override {}
    CTemplateTree* TemplateTree() const override { return nullptr; }
    bool OpenBill(const QString&) override { return false; }
    void NewBill() override {}
};
