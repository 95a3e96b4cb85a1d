#pragma once
// The main window: holds the bill view.

#include <QMainWindow>

class CChequeDoc;
class CChequeView;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(CChequeDoc& doc);
    ~CMainFrame() override;
    // The program's main window while one exists.
    static CMainFrame* Current();
    CChequeView* View() const { return m_pView; }
    // Title from the program's name and the open bill.
    void UpdateTitle();

private:
    CChequeDoc& m_doc;
    CChequeView* m_pView;  // owned by the frame as its central widget
};
