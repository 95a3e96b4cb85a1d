#pragma once
// "打印机内置参数管理": the built-in parameter library. Lists its models,
// shows and edits one model's alignment, text directions and offsets, chooses
// its feed pictures, adds a locally configured printer, and exchanges models
// through .ppr files. A thin window over CPrinterParamsModel.

#include "controls/CExtDialog.h"
#include "printing/CPrinterParamsModel.h"

#include <QStringList>

class CExtButton;
class CExtComboBox;
class CExtEdit;
class CPictureStatic;
class QLabel;
class QListWidget;

class CPrinterParamsDlg : public CExtDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 312;
    static const QString kFileFilter;
    // "内置参数中已有…，覆盖吗？" for a model an import would overwrite; true for OK.
    static bool AskOverwrite(const QString& name);

    explicit CPrinterParamsDlg(QWidget* parent = nullptr);
    ~CPrinterParamsDlg() override;

    int DoModal();
    // Reads the library anew and shows its first model.
    void OnInitDialog();
    void UpdateData(bool saveAndValidate);
    // Shows the model at a row of the list.
    void ShowModel(int index);
    void ShowPictures();
    // "保存" is usable with at most one model selected.
    void OnSelectionChanged();
    void OnSave();
    void OnAdd();
    void OnPicturePath(bool sideways);
    void OnExport();
    void OnImport();
    void OnPictureHover(int hover);

    // The selected models in list order.
    QStringList SelectedModels() const;

    QStringList m_arrModels;
    int m_nCurrent = -1;
    int m_nPictureHover = 0;
    CPrinterParamsModel m_model;

    QListWidget* m_listModels = nullptr;       // 1282
    CExtComboBox* m_comboBox = nullptr;        // 1276
    CExtComboBox* m_comboVertFormfeed = nullptr;  // 1268
    CExtComboBox* m_comboHorzFormfeed = nullptr;  // 1271
    CExtEdit* m_editVertLeft = nullptr;        // 1277
    CExtEdit* m_editVertTop = nullptr;         // 1278
    CExtEdit* m_editHorzLeft = nullptr;        // 1280
    CExtEdit* m_editHorzTop = nullptr;         // 1281
    CPictureStatic* m_picUpright = nullptr;    // 1283
    CPictureStatic* m_picSideways = nullptr;   // 1284
    QLabel* m_bmpUpright = nullptr;            // 1285
    QLabel* m_bmpSideways = nullptr;           // 1286
    CExtButton* m_btnAdd = nullptr;            // 1027
    CExtButton* m_btnImport = nullptr;         // 1024
    CExtButton* m_btnExport = nullptr;         // 1025
    CExtButton* m_btnSave = nullptr;           // 1026
    CExtButton* m_btnUprightPicture = nullptr;   // 1022
    CExtButton* m_btnSidewaysPicture = nullptr;  // 1023
    CExtButton* m_btnExit = nullptr;           // 2

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // A .ppr file chosen in a file dialog; empty when cancelled.
    QString AskFile(bool save);
};
