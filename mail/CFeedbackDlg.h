/*
 * Declares the window and hands out its model and three of its widgets, so that outside code can
 * fill in the text, call OnSend and read the status without a click.
 */
#pragma once
// "意见反馈": the user types a message that is mailed to the maker's support.
// A thin window over CFeedbackModel.

#include "controls/CExtDialog.h"
#include "mail/CFeedbackModel.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

class CFeedbackDlg : public CExtDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 259;
    static constexpr int IDC_TEXT = 1000;
    static constexpr int IDC_STATUS = 1175;
    static constexpr int IDC_SEND = 1176;
    inline static const QString kCaption = QStringLiteral("意见反馈");

    // The default argument is evaluated anew by each call that leaves the settings out.
    explicit CFeedbackDlg(QWidget* parent = nullptr, FeedbackSettings settings = FeedbackSettings::Load());

    CFeedbackModel& Model() { return m_model; }
    QPlainTextEdit* TextEdit() const { return m_pText; }
    QLabel* StatusLabel() const { return m_pStatus; }
    QPushButton* SendButton() const { return m_pSend; }

    void OnSend();

private:
    void ShowStatus(const QString& status);

    CFeedbackModel m_model;
    // These pointers do not own their widgets; the dialog does, as their Qt parent.
    QPlainTextEdit* m_pText = nullptr;   // 1000
    QLabel* m_pStatus = nullptr;         // 1175
    QPushButton* m_pSend = nullptr;      // 1176
    QPushButton* m_pClose = nullptr;     // 2
};
