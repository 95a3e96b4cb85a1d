/*
 * Lets the user pick fields of a grid, a table name and a database file, and starts the export.
 * The choice of fields lives in CExportDatabaseModel: the move buttons change the model, and
 * Refresh then rebuilds both lists and the button states from it, so the widgets hold no choice of
 * their own. The table and file names live only in their edits until OnExport passes them to the
 * model, whose outcome decides whether the dialog closes.
 */
#include "records/CExportDatabaseDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtEdit.h"
#include "controls/CGridlet2000.h"
#include "platform/Messages.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Holds Chinese text, so OnBrowse converts it with fromUtf8; two semicolons separate the filters.
const char* const kDatabaseFilter = "SQLite 数据库(*.db *.sqlite);;所有文件(*.*)";
const char* const kDefaultSuffix = "db";

} // namespace

CExportDatabaseDlg::CExportDatabaseDlg(const CGridlet2000& source, const QString& defaultTable,
                                       const QStringList& leftOut, QWidget* parent)
    : CExtDialog(parent), m_model(std::make_unique<CExportDatabaseModel>(source, defaultTable, leftOut))
{
    setWindowTitle(QStringLiteral("导出到数据库"));
    auto* layout = new QGridLayout(this);
    m_available = new QListWidget(this);
    m_available->setObjectName(QStringLiteral("available"));
    m_chosen = new QListWidget(this);
    m_chosen->setObjectName(QStringLiteral("chosen"));
    layout->addWidget(new QLabel(QStringLiteral("可用的字段:"), this), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("选用的字段:"), this), 0, 2);
    layout->addWidget(m_available, 1, 0);
    layout->addWidget(m_chosen, 1, 2);

    auto* moves = new QVBoxLayout;
    const auto button = [this](const QString& text, const char* name) {
        auto* b = new CExtButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    m_choose = button(QStringLiteral(">"), "choose");
    m_chooseAll = button(QStringLiteral(">>"), "chooseAll");
    m_remove = button(QStringLiteral("<"), "remove");
    m_removeAll = button(QStringLiteral("<<"), "removeAll");
    for (CExtButton* b : {m_choose, m_chooseAll, m_remove, m_removeAll})
        moves->addWidget(b);
    layout->addLayout(moves, 1, 1);

    m_table = new CExtEdit(this);
    m_table->setObjectName(QStringLiteral("table"));
    m_file = new CExtEdit(this);
    m_file->setObjectName(QStringLiteral("file"));
    auto* browse = button(QStringLiteral("浏览(&B)..."), "browse");
    layout->addWidget(new QLabel(QStringLiteral("数据表名称:"), this), 2, 0);
    layout->addWidget(m_table, 2, 1, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("数据库文件:"), this), 3, 0);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file);
    fileRow->addWidget(browse);
    layout->addLayout(fileRow, 3, 1, 1, 2);

    m_export = button(QStringLiteral("导出(&E)"), "export");
    auto* cancel = button(QStringLiteral("取消(&N)"), "cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_export);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 4, 0, 1, 3);

    connect(m_choose, &QPushButton::clicked, this, [this] {
        // Fields are passed to the model by name, not by row, and Refresh must follow each change
        // or the lists and buttons would show the old state.
        m_model->Choose(Selected(*m_available));
        Refresh();
    });
    connect(m_chooseAll, &QPushButton::clicked, this, [this] {
        m_model->ChooseAll();
        Refresh();
    });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        m_model->Remove(Selected(*m_chosen));
        Refresh();
    });
    connect(m_removeAll, &QPushButton::clicked, this, [this] {
        m_model->RemoveAll();
        Refresh();
    });
    // A selection only enables its move button.
    connect(m_available, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            m_choose->setEnabled(true);
    });
    connect(m_chosen, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            m_remove->setEnabled(true);
    });
    connect(browse, &QPushButton::clicked, this, &CExportDatabaseDlg::OnBrowse);
    connect(m_export, &QPushButton::clicked, this, &CExportDatabaseDlg::OnExport);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    Refresh();
    m_table->setText(m_model->DefaultTableName());
}

CExportDatabaseDlg::~CExportDatabaseDlg() = default;

int CExportDatabaseDlg::DoModal() { return RunModal(*this); }

// Returns the text of the current entry, or an empty string when the list has none.
QString CExportDatabaseDlg::Selected(const QListWidget& list)
{
    const QListWidgetItem* item = list.currentItem();
    return item ? item->text() : QString();
}

void CExportDatabaseDlg::Refresh()
{
    const auto fill = [](QListWidget& list, const QStringList& names) {
        // Clearing and refilling would otherwise emit currentRowChanged and run the enabling slots
        // halfway through. The block ends with each fill, and the button states are set below once
        // both lists are complete.
        QSignalBlocker block(&list);
        list.clear();
        list.addItems(names);
        if (!names.isEmpty())
            list.setCurrentRow(0);
    };
    fill(*m_available, m_model->Available());
    fill(*m_chosen, m_model->Chosen());
    // The single-move buttons depend on a current row, which exists exactly when the list is not
    // empty; the other three follow the model's own answers.
    m_choose->setEnabled(m_available->currentRow() >= 0);
    m_chooseAll->setEnabled(m_model->CanChooseAll());
    m_remove->setEnabled(m_chosen->currentRow() >= 0);
    m_removeAll->setEnabled(m_model->CanRemoveAll());
    m_export->setEnabled(m_model->CanExport());
}

void CExportDatabaseDlg::OnBrowse()
{
    QFileDialog dialog(this, QStringLiteral("选择数据库文件"), QString(), QString::fromUtf8(kDatabaseFilter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);  // the file need not exist
    dialog.setOption(QFileDialog::ReadOnly, false);
    // Qt adds this to a name typed without a suffix, so "books" becomes "books.db".
    dialog.setDefaultSuffix(QString::fromLatin1(kDefaultSuffix));
    // Cancelling leaves the file edit as it was, including a path typed by hand.
    if (RunModal(dialog) != IDOK)
        return;
    const QStringList files = dialog.selectedFiles();
    if (!files.isEmpty())
        m_file->setText(files.constFirst());
}

void CExportDatabaseDlg::OnExport()
{
    // The names are handed over as typed; the model does the checking and reports a missing one
    // through its outcome.
    const CExportDatabaseModel::Result result = m_model->Export(m_table->text(), m_file->text());
    if (!result.message.isEmpty())
        ShowMessage(result.message);
    // The message, if there is one, is shown before the outcome is acted on, so the user reads it
    // while the dialog is still open. Only a missing table or file name keeps the dialog up for
    // another try, with the chosen fields unchanged by this method. Any other outcome ends it with
    // IDOK, so the return value of DoModal does not tell those outcomes apart.
    switch (result.outcome) {
    case CExportDatabaseModel::Outcome::NeedTableName:
    case CExportDatabaseModel::Outcome::NeedFileName: return;  // stays open
    default: done(IDOK); break;
    }
}
