/*
 * Shows the linked bills of a form in a list, lets the user add names and hands back the chosen
 * one. The model holds entries, selection and the OK state; user actions go to it first, and
 * ShowModel rebuilds the list after an addition. Added names go into the form's own array at once,
 * so cancelling has to take them out again, and the form must outlive the dialog.
 */
#include "records/CLinkedBillDlg.h"

#include "controls/CExtButton.h"
#include "controls/CListCombo.h"
#include "model/CFormDoc.h"
#include "platform/Messages.h"
#include "view/CTemplateTree.h"
#include "view/IMainFrameBars.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// 212 x 195 dialog units of the 9-point font.
constexpr int kWidth = 318;
constexpr int kHeight = 317;

QStringList FrameTemplates(const QString& ownName)
{
    // Without a main frame or a template tree the combo is simply empty; names can still be typed.
    const IMainFrameBars* bars = MainFrameBars();
    const CTemplateTree* tree = bars ? bars->TemplateTree() : nullptr;
    return tree ? tree->TemplateTexts(ownName) : QStringList();
}

} // namespace

CLinkedBillDlg::CLinkedBillDlg(CFormDoc& form, const QString& ownName, QWidget* parent)
    : CLinkedBillDlg(form, FrameTemplates(ownName), parent)
{
}

CLinkedBillDlg::CLinkedBillDlg(CFormDoc& form, const QStringList& offered, QWidget* parent)
    : CExtDialog(parent),
      m_model(form.m_arrLinkedBills, offered),
      m_list(new QListWidget(this)),
      m_cboTemplates(new CListCombo(this)),
      m_btnAdd(new CExtButton(QStringLiteral("添加"), this)),
      m_btnOK(new CExtButton(QStringLiteral("确定"), this)),
      m_btnCancel(new CExtButton(QStringLiteral("取消"), this))
{
    setWindowTitle(QStringLiteral("生成关联票据"));
    resize(kWidth, kHeight);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_cboTemplates->setEditable(true);
    // Keeps Enter in the edit field from adding the typed text to the offered names.
    m_cboTemplates->setInsertPolicy(QComboBox::NoInsert);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(new QLabel(QStringLiteral("选择关联票据:"), this));
    outer->addWidget(m_list, 1);
    auto* adding = new QHBoxLayout;
    adding->addWidget(m_cboTemplates, 1);
    adding->addWidget(m_btnAdd);
    outer->addLayout(adding);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnCancel);
    outer->addLayout(buttons);
    m_btnOK->setDefault(true);

    m_cboTemplates->addItems(m_model.Offered());
    // addItems makes the first name current; clearing that leaves the field empty, so the add
    // button does nothing until a name is chosen or typed.
    m_cboTemplates->setCurrentIndex(-1);

    connect(m_btnAdd, &CExtButton::clicked, this, &CLinkedBillDlg::OnAdd);
    connect(m_btnOK, &CExtButton::clicked, this, &CLinkedBillDlg::OnOK);
    connect(m_btnCancel, &CExtButton::clicked, this, &CLinkedBillDlg::OnCancel);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CLinkedBillDlg::OnSelChange);
    // The click has already selected the item, so OnOK can take it from the model's selection.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { OnOK(); });
    ShowModel();
}

CLinkedBillDlg::~CLinkedBillDlg() = default;

void CLinkedBillDlg::ShowModel()
{
    // Rebuilding the list must not report back through OnSelChange, which could overwrite the
    // model's selection with a passing state of the list.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    m_list->addItems(m_model.Entries());
    const int sel = m_model.Selection();
    if (sel >= 0)
        m_list->setCurrentRow(sel);
    else
        m_list->clearSelection();
    m_btnOK->setEnabled(m_model.IsOkEnabled());
}

void CLinkedBillDlg::OnSelChange()
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    m_model.OnSelChange(selected.isEmpty() ? -1 : m_list->row(selected.first()));
    m_btnOK->setEnabled(m_model.IsOkEnabled());
}

void CLinkedBillDlg::OnAdd()
{
    const QString text = m_cboTemplates->currentText();
    // Empty text gets no message: Refusal lets it pass and the model's OnAdd then returns -1.
    if (const std::optional<QString> refusal = CLinkedBillDlgModel::Refusal(text)) {
        ShowMessage(*refusal, QString(), MB_OK | MB_ICONWARNING);
        return;
    }
    // The new name is not selected. With B and D listed and D selected, adding C puts it in row 1
    // and the selection moves from 1 to 2, still on D.
    if (m_model.OnAdd(text) >= 0)
        ShowModel();
}

void CLinkedBillDlg::OnOK()
{
    // Losing the selection does not switch OK off again, so this can run with nothing selected;
    // the dialog then stays open.
    if (!m_model.OnOK())
        return;
    m_strLinked = m_model.m_strLinked;
    done(IDOK);
}

void CLinkedBillDlg::OnCancel()
{
    // Cuts the array back to its length at opening: 3 bills plus 2 added lose the last 2. This
    // relies on additions going to the end.
    m_model.OnCancel();
    done(IDCANCEL);
}

// Goes through OnCancel so that Escape also takes back added names; OnCancel ends in done(), so it
// does not come back here.
void CLinkedBillDlg::reject() { OnCancel(); }
