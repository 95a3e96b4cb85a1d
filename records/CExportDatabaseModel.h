#pragma once
// The export of a grid's first sheet into a new table of a database file:
// the column lists of the export dialog, and the export itself. The file is
// an SQLite database (an Access file cannot be written here), with one table
// of the chosen columns typed "Text", "Float" or "Datetime" by the first data
// row, and one row per grid row below the headings.
//
// Window-free: the dialog CExportDatabaseDlg is a thin widget over it.

#include <QString>
#include <QStringList>

#include <vector>

class CFormDoc;
class GridCells;

class CExportDatabaseModel {
public:
    // Kinds of exported columns.
    enum ColumnKind : int { kKindText = 0, kKindNumber = 1, kKindDate = 2 };
    // What the export did.
    enum class Outcome {
        NeedTableName,  // "请输入表名": the dialog stays open
        NeedFileName,   // "请输入数据库文件名": the dialog stays open
        Exported,
        DatabaseError,  // "数据库错误: " and the reason; the file is as before
    };
    struct Result {
        Outcome outcome = Outcome::Exported;
        QString message;  // for the dialog to show; empty when exported
    };

    // source: the grid whose first sheet is exported (not owned).
    // leftOut: headings that are never offered nor exported (payment passwords).
    CExportDatabaseModel(const GridCells& source, const QString& defaultTable, const QStringList& leftOut = {});

    const QStringList& Available() const { return m_available; }
    const QStringList& Chosen() const { return m_chosen; }
    QString DefaultTableName() const { return m_defaultTable; }

    // ">" and "<" move one entry, ">>" and "<<" every entry; both lists stay sorted.
    void Choose(const QString& name);
    void ChooseAll();
    void Remove(const QString& name);
    void RemoveAll();

    bool CanChooseAll() const { return !m_available.isEmpty(); }
    bool CanRemoveAll() const { return !m_chosen.isEmpty(); }
    bool CanExport() const { return !m_chosen.isEmpty(); }

    // Writes the chosen columns into a new table of the file, all or nothing:
    // a failure leaves an existing file as it was and a new file not made.
    Result Export(const QString& tableText, const QString& fileText);

    // After Export: the kind of each chosen column in list order.
    const std::vector<int>& ColumnKinds() const { return m_kinds; }

private:
    static void SortNames(QStringList& names);

    const GridCells& m_source;
    QString m_defaultTable;
    QStringList m_available;
    QStringList m_chosen;
    std::vector<int> m_kinds;
};

// The names of a template's payment-password parts, which exports leave out.
QStringList PaymentPasswordHeadings(const CFormDoc& form);
// The same for a template file; empty when it cannot be read.
QStringList PaymentPasswordHeadings(const QString& templatePath);
