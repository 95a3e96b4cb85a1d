#pragma once
// "打印预览": the open bill page by page at a chosen zoom, in the main
// window's place on the screen. Design mode shows the program printer's page
// with the template (CTemplatePreviewPage); fill and batch modes show the bill
// as it prints (CBillPreviewPage), in batch mode one batch row per page;
// record-query mode shows no page. The bill's own values come back when the
// preview closes.

#include "printing/PreviewPageStepper.h"

#include <QDialog>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

class BillValues;
class CChequeView;
class CFlatComboBox;
class CHoverButton;
class CPreviewPage;
class CPreviewScrollWnd;

class CPrintPreviewDlg : public QDialog {
    Q_OBJECT

public:
    // The commands the buttons send to the main window.
    static constexpr int kPrintCommand = 33176;
    static constexpr int kPrintSetupCommand = 57606;

    // sendCommand runs a command at the main window and says whether it was handled.
    CPrintPreviewDlg(QWidget* mainWindow, CChequeView& view, std::function<bool(int id)> sendCommand);
    ~CPrintPreviewDlg() override;

    // The dialog's place on the screen, for the main window when it closes.
    QRect Placement() const;

    void OnPrint();
    void OnPrintSetup();
    void OnPreviousPage();
    void OnNextPage();
    void OnZoom(int item);

    int CurrentPage() const { return m_stepper.Page(); }
    bool IsSinglePage() const { return m_bSinglePage; }
    CPreviewScrollWnd* ScrollWnd() const { return m_scroll; }
    CPreviewPage* PageWnd() const;
    CHoverButton* PrintButton() const { return m_print; }
    CHoverButton* SetupButton() const { return m_setup; }
    CHoverButton* PreviousButton() const { return m_previous; }
    CHoverButton* NextButton() const { return m_next; }
    CHoverButton* CloseButton() const { return m_close; }
    CFlatComboBox* ZoomCombo() const { return m_zoom; }

    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnInitDialog();
    void PlaceScrollWnd();
    void ShowRow(int row);
    void RestoreBill();
    bool RowIsEmpty(int row) const;

    QWidget* m_mainWindow;
    CChequeView& m_view;
    std::function<bool(int)> m_sendCommand;
    bool m_bSinglePage;
    PreviewPageStepper m_stepper;
    std::unique_ptr<BillValues> m_billValues;

    CHoverButton* m_print;
    CHoverButton* m_setup;
    CHoverButton* m_previous;
    CHoverButton* m_next;
    CHoverButton* m_close;
    CFlatComboBox* m_zoom;
    CPreviewScrollWnd* m_scroll;
};
