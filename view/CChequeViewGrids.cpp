// The bill view's two grid documents: the batch grid (one column per part
// that takes batch input) and the record grid (one column per recorded part,
// then "记录日期" and "备  注"), their files in the account set, their column
// layouts built from the template and the upkeep of the batch entries.
#include "view/CChequeView.h"
#include "view/BatchCellTypes.h"

#include "controls/grid/GridTypes.h"
#include "core/Paths.h"
#include "model/CDesignEdit.h"
#include "model/CFormDoc.h"
#include "platform/Messages.h"
#include "view/CChequeDoc.h"
#include "view/PartColumns.h"

#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>

namespace {

constexpr int kSheet = 0;
constexpr int kTitleRow = 0;
constexpr int kFirstColumn = 1;
// GetCellValueKind of an entry holding a number.
constexpr int kValueNumber = 2;
// Every part title is aligned this way (centred both ways).
constexpr int kTitleAlign = Grid::kAlignCenter | Grid::kAlignVCenter;
// Passed to the grid unchanged when a layout is built.
constexpr int kSizeOptionA = 0;
constexpr int kSizeOptionB = 1;
constexpr int kSizeOptionC = 80;

const QString kBatchFolder = QStringLiteral("预打票据");
const QString kRecordFolder = QStringLiteral("记录");
const QString kGridExtension = QStringLiteral(".gdl");
const QString kRecordSheetName = QStringLiteral("打印记录");
const QString kRecordDateTitle = QStringLiteral("记录日期");
const QString kRemarkTitle = QStringLiteral("备  注");
const QString kClearQuestion = QStringLiteral("确定要清空批量数据吗？");
const QString kClearCaption = QStringLiteral("清空批量数据");
const QString kUnreadableDocument = QStringLiteral("无法读取表格文件“%1”：%2");

// The hook lives in a function so that it is constructed on first use, whatever the order of
// static initialisation. It is one hook for all views, and setting another replaces it.
std::function<void(CChequeView&)>& GridsCreatedHook()
{
    static std::function<void(CChequeView&)> hook;
    return hook;
}

// A grid is stale when a column title names no part of the form, as after a part was renamed or
// deleted. The check runs from titles to parts, so a part that has no column does not count. In
// the record grid the date and remark titles are exempt, but both must be present.
bool Stale(const CGridlet2000& grid, const CFormDoc& form, bool recordGrid)
{
    bool hasDate = false;
    bool hasRemark = false;
    for (int col = kFirstColumn; col < grid.GetCols(kSheet); ++col) {
        const QString title = grid.GetCellText(col, kTitleRow, kSheet);
        if (recordGrid && title == kRecordDateTitle) {
            hasDate = true;
            continue;
        }
        if (recordGrid && title == kRemarkTitle) {
            hasRemark = true;
            continue;
        }
        if (!form.FindObject(title))
            return true;
    }
    // A record grid without its own two columns was never laid out.
    return recordGrid && !(hasDate && hasRemark);
}

void SaveDocument(CGridlet2000& grid, const QString& path, int flag)
{
    if (path.isEmpty())
        return;
    // The folder may not exist yet in an account set, and saving the file does not rely on it
    // being there.
    QDir().mkpath(QFileInfo(path).absolutePath());
    grid.SaveFile(path, flag);
}

// Each new column goes in at the front and pushes the earlier ones to the right, so the columns
// end up in the reverse of the order of the calls.
void InsertPartColumn(CGridlet2000& grid, const QString& name)
{
    grid.InsertCols(kFirstColumn, 1, kSheet);
    grid.SetCellText(kFirstColumn, kTitleRow, kSheet, name);
    grid.SetCellAlign(kFirstColumn, kTitleRow, kSheet, kTitleAlign);
}

// The text a bare number of a batch entry becomes under its part.
std::optional<QString> NumberAsText(const CDesignObject& part, double x)
{
    QString text;
    // No text for a date part: the caller then leaves the number in the cell.
    if (part.m_nType == kKindDate)
        return std::nullopt;
    if (part.m_nType == kKindEdit && static_cast<const CDesignEdit&>(part).m_bNumeric) {
        // Builds the format first, then applies it: with 2 decimals the format is "%.2f" and 3.5
        // becomes "3.50".
        const QString format = QString::asprintf("%s.%d%s", "%", static_cast<const CDesignEdit&>(part).m_nDecimals, "f");
        text = QString::asprintf(format.toLatin1().constData(), x);
    } else {
        // Trailing zeros go, then a bare point: 12.5 passes through "12.500000" to "12.5", and 100
        // through "100.000000" and "100." to "100". The zeros of 100 itself survive because the
        // loop stops at the point.
        text = QString::asprintf("%f", x);
        if (text.contains(QLatin1Char('.'))) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(QLatin1Char('.')))
                text.chop(1);
        }
    }
    // A plain zero leaves the entry empty.
    if (text == QLatin1String("0"))
        text.clear();
    return text;
}

} // namespace

void CChequeView::SetGridsCreatedHook(std::function<void(CChequeView&)> hook) { GridsCreatedHook() = std::move(hook); }

void CChequeView::NotifyGridsCreated()
{
    // An unset hook is an empty function and is skipped.
    if (const auto& hook = GridsCreatedHook())
        hook(*this);
}

// The file name without folder and last extension, with either kind of slash: "a/b.c.che" gives
// "b.c". A point that lies before the last slash belongs to a folder, so "a.b/c" gives an empty
// name, as does a path without a point.
QString CChequeView::GetBillName(const QString& pathName)
{
    const int slash = std::max(pathName.lastIndexOf(QLatin1Char('\\')), pathName.lastIndexOf(QLatin1Char('/')));
    const int dot = pathName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < slash)
        return QString();
    return pathName.mid(slash + 1, dot - slash - 1);
}

QString CChequeView::GetBillName() const { return GetBillName(m_doc.GetPathName()); }

QString CChequeView::BatchGridPath() const
{
    const QString name = GetBillName();
    // A bill without a file has no name and so no grid path, which SaveDocument and
    // LoadGridDocuments both take as nothing to do.
    return name.isEmpty() ? QString() : GetAccountSetPath() + QLatin1Char('/') + kBatchFolder + QLatin1Char('/') + name + kGridExtension;
}

QString CChequeView::RecordGridPath() const
{
    const QString name = GetBillName();
    return name.isEmpty() ? QString() : GetAccountSetPath() + QLatin1Char('/') + kRecordFolder + QLatin1Char('/') + name + kGridExtension;
}

bool CChequeView::IsBatchGridStale() const
{
    return m_gridBatch && Stale(*m_gridBatch, m_doc.GetFormDoc(), false);
}

bool CChequeView::IsRecordGridStale() const
{
    return m_gridRecord && Stale(*m_gridRecord, m_doc.GetFormDoc(), true);
}

// Lays the record grid out afresh from the form and saves it at once under the bill's name. The
// rows go too, so the earlier records are no longer in the grid or in the file written here.
void CChequeView::RebuildRecordGrid()
{
    if (!m_gridRecord)
        return;
    CGridlet2000& grid = *m_gridRecord;
    const QString path = RecordGridPath();
    // Repainting waits for the whole layout.
    grid.SetRedraw(false);
    grid.SetRows(0, kSheet);
    grid.SetCols(0, kSheet);
    grid.InvokeSheetOp244(0);
    grid.SetSheetName(kSheet, kRecordSheetName);
    grid.SetFlagProp2(false);
    grid.SetIntProp4(0);
    grid.SetCurrentSheet(kSheet);
    grid.SetCols(1, kSheet);
    grid.SetRows(1, kSheet);
    grid.SetSizeOption250(kSizeOptionA, kSizeOptionB, kSizeOptionC);

    // The two fixed columns go in first. Part columns are then inserted before them, which keeps
    // date and remark last: parts A and B give B, A, "记录日期", "备  注".
    grid.InsertCols(kFirstColumn, 2, kSheet);
    grid.SetCellText(kFirstColumn, kTitleRow, kSheet, kRecordDateTitle);
    grid.SetCellText(kFirstColumn + 1, kTitleRow, kSheet, kRemarkTitle);
    const CFormDoc& form = m_doc.GetFormDoc();
    for (int i = 0; i < form.GetCount(); ++i) {
        const CDesignObject* part = form.GetObjectAt(i);
        if (IsRecordedObject(*part))
            InsertPartColumn(grid, part->m_strName);
    }
    grid.SetRedraw(true);
    SaveDocument(grid, path, 0);
}

// Cutting the grid to its first column drops the entries together with their titles; the number of
// rows is not set here. The new layout is saved at once, as in RebuildRecordGrid.
void CChequeView::RebuildBatchGrid()
{
    if (!m_gridBatch)
        return;
    CGridlet2000& grid = *m_gridBatch;
    const QString path = BatchGridPath();
    grid.SetCols(1, kSheet);
    grid.SetSheetFlag232(0, kSheet);
    grid.InvokeSheetOp244(0);
    grid.SetFlagProp2(false);
    grid.SetIntProp4(0);
    grid.SetCurrentSheet(kSheet);
    grid.SetCols(1, kSheet);
    grid.SetSizeOption250(kSizeOptionA, kSizeOptionB, kSizeOptionC);

    const CFormDoc& form = m_doc.GetFormDoc();
    for (int i = 0; i < form.GetCount(); ++i) {
        const CDesignObject* part = form.GetObjectAt(i);
        if (IsBatchColumn(form, *part))
            InsertPartColumn(grid, part->m_strName);
    }
    grid.ResetUndo();
    grid.EnableUndo(1);
    SaveDocument(grid, path, 0);
}

// Rebuilds the layout if the form no longer fits it, then sets the types of the rows below the
// title. The types come second because they are looked up through the column titles.
void CChequeView::PrepareBatchGrid()
{
    if (!m_gridBatch)
        return;
    if (IsBatchGridStale())
        RebuildBatchGrid();
    SetBatchCellTypes(*this, kTitleRow + 1, m_gridBatch->GetRows(kSheet) - 1);
}

void SetBatchCellTypes(CChequeView& view, int firstRow, int lastRow)
{
    if (!view.BatchGrid())
        return;
    CGridlet2000& grid = *view.BatchGrid();
    const CFormDoc& form = view.GetDocument().GetFormDoc();
    // The range is cut to the rows that exist below the title row, so a caller may pass too wide a
    // range; an empty one changes nothing.
    firstRow = std::max(firstRow, kTitleRow + 1);
    lastRow = std::min(lastRow, grid.GetRows(kSheet) - 1);
    for (int col = kFirstColumn; col < grid.GetCols(kSheet); ++col) {
        const CDesignObject* part = form.FindObject(grid.GetCellText(col, kTitleRow, kSheet));
        if (!part)
            continue;
        const int wanted = part->m_nType == kKindDate ? Grid::kTypeDate : Grid::kTypeText;
        for (int row = firstRow; row <= lastRow; ++row) {
            // The former type is read before it is overwritten, since it decides below whether the
            // content must be converted.
            const int former = grid.GetCellNumType(col, row, kSheet);
            if (former == wanted)
                continue;
            grid.SetCellNumType(col, row, kSheet, wanted);
            // Only a number in a cell of the general type is rewritten as text. A cell that had
            // another type keeps its content.
            if (former != Grid::kTypeGeneral || grid.GetCellValueKind(col, row, kSheet) != kValueNumber)
                continue;
            if (const std::optional<QString> text = NumberAsText(*part, grid.GetCellNumber(col, row, kSheet)))
                grid.SetCellText(col, row, kSheet, *text);
        }
    }
}

void CChequeView::PrepareRecordGrid()
{
    if (IsRecordGridStale())
        RebuildRecordGrid();
}

void CChequeView::OnClearBatchData()
{
    if (!m_gridBatch)
        return;
    if (ShowMessage(kClearQuestion, kClearCaption, MB_OKCANCEL) != IDOK)
        return;
    // The rebuild removes the old columns and with them their entries; the loop below then gives
    // the new, empty cells their types by part.
    RebuildBatchGrid();
    CGridlet2000& grid = *m_gridBatch;
    const CFormDoc& form = m_doc.GetFormDoc();
    for (int col = kFirstColumn; col < grid.GetCols(kSheet); ++col) {
        const CDesignObject* part = form.FindObject(grid.GetCellText(col, kTitleRow, kSheet));
        if (!part)
            continue;
        int type = Grid::kTypeText;
        if (part->m_nType == kKindDate)
            type = Grid::kTypeDate;
        else if (part->m_nType == kKindEdit && static_cast<const CDesignEdit*>(part)->m_bNumeric)
            type = Grid::kTypeNumber;
        for (int row = kTitleRow + 1; row < grid.GetRows(kSheet); ++row)
            grid.SetCellNumType(col, row, kSheet, type);
    }
}

// Saves each grid to the path it reports itself, not to one built from the bill's present name. A
// grid without a path is not saved.
void CChequeView::SaveGridDocuments()
{
    if (m_gridBatch)
        SaveDocument(*m_gridBatch, m_gridBatch->GetFilePath(), 1);
    if (m_gridRecord) {
        // The query result sheets live only while the view shows them.
        if (m_gridRecord->GetSheetCount() > 1)
            m_gridRecord->DeleteSheets(1, m_gridRecord->GetSheetCount() - 1);
        SaveDocument(*m_gridRecord, m_gridRecord->GetFilePath(), 1);
    }
}

// Loads both grids from the files that belong to the bill's name. A missing file is normal for a
// bill that has no grid documents yet and is passed over silently; a file that exists but cannot
// be opened is reported.
void CChequeView::LoadGridDocuments()
{
    const auto load = [](CGridlet2000* grid, const QString& path) {
        if (!grid || path.isEmpty() || !QFileInfo::exists(path))
            return;
        // Both texts go into one arg call, so a "%2" inside the path is not taken for a
        // placeholder.
        if (!grid->OpenFile(path, QString()))
            ShowMessage(kUnreadableDocument.arg(QDir::toNativeSeparators(path), grid->LastFileError()), QString(),
                        MB_OK | MB_ICONWARNING);
    };
    load(m_gridBatch.get(), BatchGridPath());
    load(m_gridRecord.get(), RecordGridPath());
}

void CChequeView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    if (m_nViewMode == kModeBatch && m_gridBatch)
        m_gridBatch->SetCurrentSheet(kSheet);
    else if (m_nViewMode == kModeRecord && m_gridRecord)
        m_gridRecord->SetCurrentSheet(m_gridRecord->GetCurrentSheet());
}
