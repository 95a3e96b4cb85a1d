#pragma once
// "导入对账单": the wizard that imports a bank statement file into the
// statement rows of the journal's account. Three pages, each over a grid:
// the separator of a text file (or the worksheet of a workbook), the rows
// to skip at the head and the tail with the names row, and the mapping of
// columns to fields with rows left out. Finish writes every row in one
// transaction through StatementImport; nothing is written before.

#include "controls/CExtDialog.h"
#include "journal/StatementImportModel.h"

#include <QList>

class CExtCheckBox;
class CExtRadioButton;
class CGridlet2000;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

class CBoaImportSheet : public CExtDialog {
    Q_OBJECT

public:
    static const QString kTitle;  // "导入对账单"
    // The pages in their order.
    enum Page { kFirstPage = 0, kRowPage = 1, kFieldPage = 2 };

    CBoaImportSheet(QWidget* parent, StatementImport::FileKind kind, const QString& path, int accountId);
    ~CBoaImportSheet() override;

    int CurrentPage() const;
    QString PageCaption(int page) const;

    // What the pages share.
    QString m_strFilePath;
    int m_nAccountId = 0;
    StatementImport::FileKind m_nFileKind;
    int m_nSeparator = 0;  // 0 tab, 1 space, 2 comma, 3 semicolon, 4 "|", 5 other
    QString m_strOtherSeparator;
    int m_nSheet = 0;
    int m_nSkipTop = 0;
    int m_nSkipBottom = 0;
    bool m_bFirstRowNames = false;

    // Controls, for the pages' tests.
    QPushButton* BackButton() const { return m_back; }
    QPushButton* NextButton() const { return m_next; }
    QPushButton* FinishButton() const { return m_finish; }
    QPushButton* CancelButton() const { return m_cancel; }
    CExtRadioButton* SeparatorButton(int kind) const;
    QLineEdit* OtherSeparatorEdit() const { return m_otherEdit; }
    CGridlet2000& SourceGrid() const { return *m_sourceGrid; }
    QLineEdit* SkipTopEdit() const { return m_skipTopEdit; }
    QLineEdit* SkipBottomEdit() const { return m_skipBottomEdit; }
    CExtCheckBox* FirstRowNamesBox() const { return m_namesBox; }
    CGridlet2000& PreviewGrid() const { return *m_previewGrid; }
    QComboBox* TargetList() const { return m_targetList; }
    CExtCheckBox* ExcludeRowBox() const { return m_excludeBox; }
    CGridlet2000& FieldGrid() const { return *m_fieldGrid; }

    // The target each column of the field page is mapped to, and the rows left out.
    QList<int> ColumnTargets() const;
    std::vector<bool> ExcludedRows() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildSeparatorPage();
    QWidget* BuildExcelPage();
    QWidget* BuildRowPage();
    QWidget* BuildFieldPage();
    QWidget* PageFrame(const QString& caption, QWidget*& body);

    void ShowPage(int page);
    void OnBack();
    void OnNext();
    void OnFinish();

    void LoadText();
    void OnSeparatorClicked(int kind);
    void OnOtherSeparatorChanged(const QString& text);
    void OnSkipChanged();
    void UpdatePreview();
    void FillFieldPage();
    void OnTargetChosen(int index);
    void OnFieldCellChanged(int col, int row);
    void OnExcludeClicked(bool checked);

    QStackedWidget* m_pages = nullptr;
    QLabel* m_caption = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_finish = nullptr;
    QPushButton* m_cancel = nullptr;
    QList<CExtRadioButton*> m_separators;
    QLineEdit* m_otherEdit = nullptr;
    CGridlet2000* m_sourceGrid = nullptr;
    QLineEdit* m_skipTopEdit = nullptr;
    QLineEdit* m_skipBottomEdit = nullptr;
    CExtCheckBox* m_namesBox = nullptr;
    CGridlet2000* m_previewGrid = nullptr;
    QComboBox* m_targetList = nullptr;
    CExtCheckBox* m_excludeBox = nullptr;
    CGridlet2000* m_fieldGrid = nullptr;
    QStringList m_captions;
    bool m_firstLoaded = false;
    bool m_fieldShown = false;
};
