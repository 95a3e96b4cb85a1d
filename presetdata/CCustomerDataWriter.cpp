/*
 * Appends what was typed on a bill to the customer-data files its parts are bound to. A first pass
 * over the form marks each list that lacks a part's text; WriteBack then groups the bound parts by
 * marked list, asks the rule, and loads, extends and saves one file per list. The set of marked
 * lists is the state shared by the two passes, so collecting comes first and clearing last. A
 * refusal or a file error ends the work for that list and the loop goes on with the next.
 */
#include "presetdata/CCustomerDataWriter.h"

#include "controls/CMultiColumnCombo.h"
#include "controls/grid/GridDocument.h"
#include "controls/grid/GridModel.h"
#include "core/Paths.h"
#include "model/CDesignDropdown.h"
#include "model/CDropdownInputWnd.h"
#include "model/CFormDoc.h"
#include "model/DesignKinds.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "presetdata/CAutoRecordDlg.h"
#include "printing/PrintSequence.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CustomerDataLists.h"

#include <QMap>
#include <QTableWidget>

namespace {

const QString kRuleSection = QStringLiteral("AskWriteHistroy");
const QString kRuleKey = QStringLiteral("Rule");
const QString kOpenFailed = QStringLiteral("打开文件%1失败");
const QString kSaveFailed = QStringLiteral("保存文件%1失败");
constexpr int kSheet = 0;

QString SettingsPath() { return GetAccountSetPath() + u'/' + kAccountSetSettingsFile; }

// The list name of a part bound to customer data; empty otherwise or when
// the name cannot name a file.
QString BoundList(const CDesignObject& part)
{
    const std::optional<CustomerDataLink> link = SplitCustomerDataLink(part.m_strDataLink);
    if (!link || !IsSafeListName(link->document))
        return QString();
    return link->document;
}

// A part that is no drop-down, or has no input window yet, counts as not holding the text, so its
// list gets marked.
bool ListHolds(const CDesignObject& part, const QString& text)
{
    const auto* dropdown = dynamic_cast<const CDesignDropdown*>(&part);
    const CDropdownInputWnd* window = dropdown ? dropdown->Window() : nullptr;
    if (!window)
        return false;
    const QTableWidget* list = window->Combo()->GetListCtrl();
    for (int row = 0; row < list->rowCount(); ++row) {
        // QTableWidget returns null for a cell that was never given an item; such rows are passed
        // over.
        const QTableWidgetItem* item = list->item(row, 0);
        if (item && item->text().compare(text, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

void CollectNewCustomerValues(const CFormDoc& form, CCustomerDataWriter& writer)
{
    for (int i = 0; i < form.GetCount(); ++i) {
        const CDesignObject& part = *form.GetObjectAt(i);
        const QString list = BoundList(part);
        if (list.isEmpty())
            continue;
        const QString text = part.GetText();
        // Marking goes into a set, so two parts with new values in the same list still lead to one
        // new row.
        if (!text.isEmpty() && !ListHolds(part, text))
            writer.MarkList(list);
    }
}

void CCustomerDataWriter::SetColumnValue(const QString& value, const QString& label, GridModel& grid)
{
    const int cols = grid.Cols(kSheet);
    if (cols < 2)
        return;
    for (int c = 1; c < cols; ++c) {
        if (grid.CellText(c, 0, kSheet).compare(label, Qt::CaseInsensitive) == 0) {
            // The target is the last row, so the caller must have appended the new row before;
            // otherwise the last existing record would be overwritten. With 6 rows the value lands
            // in row 5.
            grid.SetCellText(c, grid.Rows(kSheet) - 1, kSheet, value);
            return;
        }
    }
}

int CCustomerDataWriter::RuleAfterAnswer(bool yes, bool noAsk)
{
    if (!noAsk)
        return kRuleAsk;
    return yes ? kRuleWrite : kRuleNever;
}

int CCustomerDataWriter::ReadRule() { return Profile::GetInt(SettingsPath(), kRuleSection, kRuleKey, kRuleAsk); }

bool CCustomerDataWriter::ConfirmWrite(const QString& document)
{
    const int rule = ReadRule();
    if (rule == kRuleWrite)
        return true;
    if (rule == kRuleNever)
        return false;
    // Reached for the ask rule and also for a stored value that is none of the three, such as 7.
    CAutoRecordDlg prompt(GetChequeView());
    prompt.m_strName = document;
    const bool yes = RunModal(prompt) == IDOK;
    // Stored after either answer. The rule is read again for each list, so an answer given with
    // the box ticked also settles the remaining lists of the same run without a question.
    Profile::WriteString(SettingsPath(), kRuleSection, kRuleKey,
                         QString::number(RuleAfterAnswer(yes, prompt.m_bNoAsk != 0)));
    return yes;
}

void CCustomerDataWriter::WriteBack(CChequeView& view)
{
    const CFormDoc& form = view.GetDocument().GetFormDoc();
    // The parts of each marked list, in the template's order.
    QMap<QString, QList<const CDesignObject*>> parts;
    for (int i = 0; i < form.GetCount(); ++i) {
        const CDesignObject* part = form.GetObjectAt(i);
        const QString list = BoundList(*part);
        // Parts whose text is already known are taken too, so the new row is a full record and not
        // just the changed field.
        if (m_lists.contains(list))
            parts[list].append(part);
    }
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        const QString& document = it.key();
        if (!ConfirmWrite(document))
            continue;
        const QString path = CustomerDataPath(document);
        GridModel grid;
        if (!GridDocument::Load(path, grid).ok) {
            ShowMessage(kOpenFailed.arg(path));
            continue;
        }
        // The row exists in memory only until Save, so a failed save adds nothing to the list.
        grid.SetRows(grid.Rows(kSheet) + 1, kSheet);
        // The split has a value here, because BoundList names a list only for a part whose link
        // splits.
        for (const CDesignObject* part : it.value())
            SetColumnValue(part->GetText(), SplitCustomerDataLink(part->m_strDataLink)->column, grid);
        // The document is replaced whole or not at all.
        const GridDocumentResult saved = GridDocument::Save(grid, path);
        if (!saved.ok) {
            ShowMessage(kSaveFailed.arg(path) + u'\n' + saved.error);
            continue;
        }
        view.RefreshDropdownLists(document);
    }
}

void WriteBackCustomerData(CChequeView& view)
{
    // The writer outlives the call, so the Clear below is needed: marks left over from one bill
    // would add rows again after the next.
    static CCustomerDataWriter writer;
    CollectNewCustomerValues(view.GetDocument().GetFormDoc(), writer);
    writer.WriteBack(view);
    writer.Clear();
}

void RegisterCustomerDataWriteBack() { PrintSequence::SetCustomerDataStep(&WriteBackCustomerData); }
