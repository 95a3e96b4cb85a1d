#pragma once
// "打印设置": the printer, paper, source, feed direction and copies with which
// the template is printed in design mode. Ends with IDOK ("打印"), kApply
// ("应用设置") or IDCANCEL ("返回"); after the first two Choice() holds the
// settings for the caller to select. A thin window over PrintSetupModel.

#include "printing/PrintSetupModel.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

class CPrintSetupDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kApply = 1023;

    explicit CPrintSetupDlg(QWidget* parent = nullptr);

    // Fills the dialog from the program's printer (done once, by the constructor).
    void OnInitDialog();
    // "打印" and "应用设置": ends with result when the settings could be taken.
    void OnApply(int result);

    const std::optional<PrinterChoice>& Choice() const { return m_choice; }
    PrintSetupModel& Model() { return m_model; }

    QComboBox* PrinterCombo() const { return m_printers; }
    QComboBox* PaperCombo() const { return m_papers; }
    QComboBox* SourceCombo() const { return m_sources; }
    QSpinBox* WidthEdit() const { return m_width; }
    QSpinBox* HeightEdit() const { return m_height; }
    QSpinBox* CopiesEdit() const { return m_copies; }
    QRadioButton* UprightRadio() const { return m_upright; }
    QRadioButton* SidewaysRadio() const { return m_sideways; }
    QLabel* DriverLabel() const { return m_driver; }
    QPushButton* PrintButton() const { return m_print; }
    QPushButton* ApplyButton() const { return m_apply; }

private:
    void ShowModel();
    void Tell(const std::optional<QString>& problem);
    void ReadControls();
    void OnPrinterChanged(int index);
    void OnPaperChanged(int index);

    PrintSetupModel m_model;
    std::optional<PrinterChoice> m_choice;
    bool m_filling = false;

    QComboBox* m_printers;
    QLabel* m_driver;
    QCheckBox* m_toFile;
    QComboBox* m_papers;
    QComboBox* m_sources;
    QSpinBox* m_width;
    QSpinBox* m_height;
    QRadioButton* m_upright;
    QRadioButton* m_sideways;
    QSpinBox* m_copies;
    QPushButton* m_print;
    QPushButton* m_apply;
};
