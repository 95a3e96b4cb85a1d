#pragma once
// "参数设置向导": pick a model of the built-in library; on IDOK the model's
// alignment and the chosen feed's text direction are m_model's results.
// "选择打印机型号": one of five fixed models of one maker. Thin windows over
// PrinterWizardModels.

#include "printing/PrinterWizardModels.h"

#include <QDialog>

class CPictureStatic;
class QListWidget;
class QPushButton;
class QRadioButton;

class CPrinterWizardDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 296;

    explicit CPrinterWizardDlg(QWidget* parent = nullptr);
    ~CPrinterWizardDlg() override;

    // Fills the list from the library, selects the first model and runs the
    // dialog through RunModal; the caller may set m_model.m_nFeed first.
    int DoModal();
    void OnInitDialog();
    // "选择": asks before taking the model's values; stays open without a
    // selection or when the user declines.
    void OnChoose();
    void OnSelectionChanged();

    CPrinterWizardModel m_model;

    QListWidget* List() const { return m_list; }
    QRadioButton* UprightRadio() const { return m_radioUpright; }
    QRadioButton* SidewaysRadio() const { return m_radioSideways; }
    QPushButton* ChooseButton() const { return m_btnChoose; }
    CPictureStatic* UprightPicture() const { return m_picUpright; }
    CPictureStatic* SidewaysPicture() const { return m_picSideways; }

private:
    void ShowPictures();

    QListWidget* m_list = nullptr;            // 1256
    QRadioButton* m_radioUpright = nullptr;   // 1164
    QRadioButton* m_radioSideways = nullptr;  // 1190
    CPictureStatic* m_picUpright = nullptr;   // 1020
    CPictureStatic* m_picSideways = nullptr;  // 1019
    QPushButton* m_btnChoose = nullptr;       // 1 "选择"
    QPushButton* m_btnBack = nullptr;         // 2 "返回"
};

class CPrinterModelDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 318;

    explicit CPrinterModelDlg(QWidget* parent = nullptr);
    ~CPrinterModelDlg() override;

    // Opens on the entry that begins with m_strModel (else the first); on
    // IDOK m_strModel is the chosen entry.
    int DoModal();
    void OnOK();

    QString m_strModel;

    QListWidget* List() const { return m_list; }
    QPushButton* OkButton() const { return m_btnOK; }

private:
    QListWidget* m_list = nullptr;  // 1294
    QPushButton* m_btnOK = nullptr;
};
