#pragma once
// "页面设置": the margins and the frame of the template's own print in
// design mode.

#include <QDialog>

class CMeasureSpinEdit;
class QCheckBox;
class QLineEdit;
class QPushButton;

class CPageMarginsDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr double kMinimum = 0.0;
    static constexpr double kMaximum = 5.1;
    static constexpr double kStep = 0.1;

    CPageMarginsDlg(double left, double top, bool printBorder, QWidget* parent = nullptr);
    ~CPageMarginsDlg() override;

    // "确定": the numbers at the start of the texts, 0 where there is none;
    // nothing is refused.
    void OnOK();

    double m_dLeft;
    double m_dTop;
    bool m_bPrintBorder;
    QLineEdit* m_editLeft = nullptr;   // "左边距："
    QLineEdit* m_editTop = nullptr;    // "上边距："
    CMeasureSpinEdit* m_spinLeft = nullptr;
    CMeasureSpinEdit* m_spinTop = nullptr;
    QCheckBox* m_checkBorder = nullptr; // "打印边框"
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
