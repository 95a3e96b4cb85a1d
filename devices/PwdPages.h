#pragma once
// The settings pages of the device types, shown one at a time inside the
// dialog "密码器设置": the JR page (port and operators), the ZSX page (port)
// and the QV page (port and the 20 accounts with their device passwords).
// Passwords are edited in masked fields and never shown.

#include <QWidget>

class CExtCheckBox;
class CExtComboBox;
class CExtEdit;
class CGridlet2000;

// "COM1：(串行口)" to "COM8：(串行口)"; item i stands for port i + 1.
void FillPortCombo(CExtComboBox& combo);
// Selects port - 1 (item 0 for 0 or less).
void SelectPort(CExtComboBox& combo, int port);

class CJrPwdPage : public QWidget {
    Q_OBJECT
public:
    explicit CJrPwdPage(QWidget* parent = nullptr);
    // Fills the controls from the stored settings.
    void OnInitDialog();
    // 0, or -1 after a message (nothing stored).
    int Save();

    CExtComboBox* m_port;
    CExtComboBox* m_signatory;
    CExtEdit* m_signatoryPwd;
    CExtCheckBox* m_isAssessor;
    CExtComboBox* m_assessor;
    CExtEdit* m_assessorPwd;
    CExtCheckBox* m_isAccredit;
    CExtComboBox* m_accreditor;
    CExtEdit* m_accreditorPwd;

private:
    void OnAssessorClicked();
    void OnAccreditClicked();
};

class CZsxPwdPage : public QWidget {
    Q_OBJECT
public:
    explicit CZsxPwdPage(QWidget* parent = nullptr);
    void OnInitDialog();
    int Save();

    CExtComboBox* m_port;
};

class CQvPwdPage : public QWidget {
    Q_OBJECT
public:
    explicit CQvPwdPage(QWidget* parent = nullptr);
    void OnInitDialog();
    int Save();

    CExtComboBox* m_port;
    CGridlet2000* m_grid;

    static constexpr int kAccountCol = 2;
    static constexpr int kPasswordCol = 3;
};
