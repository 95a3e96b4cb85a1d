/*
 * Holds one bill template in memory: an owning list of parts, plus a current part, a
 * multi-selection and a TAB list that point into it without owning anything. A single part leaves
 * through Detach, which drops those pointers before the part can be destroyed; DeleteContents
 * empties everything at once. Loading fills the part list straight from the archive, without
 * announcements, and then builds the TAB list from the numbers stored in the parts. Keyboard edits
 * and the Delete key push a copy of a part on the undo stack before they change or remove it.
 * Insertions and removals of single parts are announced to the observer once the lists are up to
 * date.
 */
#include "model/CFormDoc.h"

#include "core/BitmapArchive.h"
#include "core/Scaling.h"
#include "model/CUndoStack.h"
#include "model/IBillView.h"
#include "model/IFormDocObserver.h"
#include "platform/Messages.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>

const CRuntimeClass CFormDoc::classCFormDoc{"CFormDoc", kDesignSchema, [] { return std::make_unique<CFormDoc>(); }};

namespace {

// Lines of the properties text.
enum PropertyLine {
    // The values are line positions in the stored text and so part of the file format: a new
    // attribute goes in just before kPropertyLineCount, and no existing line may move.
    kLinePrinter = 0,
    kLineCheckComplete,
    kLineLinkedBills,
    kLineCheque,
    kLineZoom,
    kLineAmountReminder,
    kLineBillType,
    kLineBookkeeping,
    kLineDeviceBusinessType,
    // Sizes the list in BuildProperties and bounds the loop in ParseProperties, so surplus lines
    // in a text are ignored.
    kPropertyLineCount,
};
const QString kLineSeparator = QStringLiteral("\n");
// Joins the linked bills within their single line. Reading splits at every dot, so "A.B" comes
// back as two bills.
const QString kLinkedBillSeparator = QStringLiteral(".");
const QString kFlagOff = QStringLiteral("0");
const QString kFlagOn = QStringLiteral("1");

// A stored part takes at least its 16-bit class tag.
constexpr qsizetype kMinStoredPartBytes = 2;

// The parts a cheque template cannot do without.
const std::array<QString, 5> kRequiredChequeElements = {
    QStringLiteral("金额"), QStringLiteral("用途"), QStringLiteral("日期"), QStringLiteral("支票号码"),
    QStringLiteral("收款人全称"),
};

// Keyboard operations tag their undo steps.
const QString kUndoResize = QStringLiteral("RESIZE");
// MoveSelection compares this tag with the newest step to see whether a key press continues a run,
// so the pushed and the compared text must stay the same constant.
const QString kUndoMultiMove = QStringLiteral("MULMOVE");

// The page area repainted after a selection change reaches this far beyond
// the page, so that the grab handles at its edges go too.
constexpr int kPageAreaMargin = 6;

const QString kDeleteCaption = QStringLiteral("删除部件");

// Splits text at each separator, consuming it: a final separator adds no
// empty piece and an empty text gives none.
QStringList SplitConsuming(QString text, const QString& separator)
{
    // Empty pieces in the middle are kept: "a..b" split at "." gives "a", "", "b", while "a."
    // gives just "a". ParseProperties depends on this, since an empty line must still count for
    // the lines after it to keep their numbers.
    QStringList pieces;
    while (!text.isEmpty()) {
        const qsizetype at = text.indexOf(separator);
        if (at < 0) {
            pieces.append(text);
            break;
        }
        pieces.append(text.left(at));
        text.remove(0, at + separator.size());
    }
    return pieces;
}

// The leading decimal number of a text, as the C library reads it; 0 when
// there is none. Out-of-range values are clamped.
int LeadingInt(const QString& text)
{
    // Anything after the digits is ignored: "12abc" gives 12 and "abc" gives 0. The pattern is
    // static so that it is built once.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?\\d+"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return 0;
    bool ok = false;
    const qlonglong v = m.captured(0).trimmed().toLongLong(&ok);
    // The match guarantees at least one digit, so the conversion can only fail by overflowing 64
    // bits; the sign then picks the limit.
    if (!ok)
        return m.captured(0).contains(u'-') ? INT_MIN : INT_MAX;
    // Covers values that fit 64 bits but not an int: 3000000000 becomes 2147483647.
    return int(std::clamp<qlonglong>(v, INT_MIN, INT_MAX));
}

double LeadingDouble(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return 0.0;
    return m.captured(0).trimmed().toDouble();
}

} // namespace

CFormDoc::CFormDoc() = default;

CFormDoc::~CFormDoc() = default;

// Touches the data alone: no removal is announced, no undo step is recorded and nothing is
// repainted. The observer and the undo stacks stay attached.
void CFormDoc::DeleteContents()
{
    // Parts go from the head of the list, each with its window.
    while (!m_objects.empty())
        m_objects.erase(m_objects.begin());
    // These pointers now refer to destroyed parts, so they are dropped without being followed;
    // ClearSelection would write to the parts.
    m_arrMultiSel.clear();
    m_arrTabOrder.clear();
    m_pCurrent = nullptr;
    m_nPageWidth = 0;
    m_nPageHeight = 0;
    m_background.reset();
    m_crBackground = kDefaultBackground;
    m_strPrinterName.clear();
    m_arrLinkedBills.clear();
    m_dZoom = 0.0;
    m_nFeedDirection = kFeedSideways;
    m_bCheckComplete = 0;
    m_bCheque = 0;
    // A new template starts from the defaults, not from the last one's settings.
    m_bAllowBookkeeping = 0;
    m_nAmountReminder = 0;
    m_nBillType = 0;
    m_nDeviceBusinessType = 0;
    m_strProperties.clear();
}

// ---- properties text -----------------------------------------------------------

void CFormDoc::BuildProperties()
{
    QString linked;
    for (const QString& bill : m_arrLinkedBills)
        linked += bill + kLinkedBillSeparator;
    // Takes off the separator after the last bill, so "A" and "B" are stored as "A.B". Empty names
    // at the end vanish with it.
    while (linked.endsWith(kLinkedBillSeparator))
        linked.chop(kLinkedBillSeparator.size());

    QStringList lines(kPropertyLineCount);
    lines[kLinePrinter] = m_strPrinterName;
    lines[kLineCheckComplete] = m_bCheckComplete ? kFlagOn : kFlagOff;
    lines[kLineLinkedBills] = linked;
    lines[kLineCheque] = m_bCheque ? kFlagOn : kFlagOff;
    // Fixed notation with six decimals: 1.25 is stored as "1.250000", and finer digits are rounded
    // away.
    lines[kLineZoom] = QString::asprintf("%f", m_dZoom);
    lines[kLineAmountReminder] = QString::number(m_nAmountReminder);
    lines[kLineBillType] = QString::number(m_nBillType);
    lines[kLineBookkeeping] = m_bAllowBookkeeping ? kFlagOn : kFlagOff;
    lines[kLineDeviceBusinessType] = QString::number(m_nDeviceBusinessType);
    m_strProperties = lines.join(kLineSeparator);
}

void CFormDoc::ParseProperties()
{
    // An attribute whose line is absent keeps its present value, apart from these two. A text of
    // seven lines, for instance, leaves the bookkeeping flag alone, which is why LoadFromBytes
    // restores the defaults first.
    m_nAmountReminder = 0;
    m_nDeviceBusinessType = 0;
    const QStringList lines = SplitConsuming(m_strProperties, kLineSeparator);
    for (int i = 0; i < lines.size() && i < kPropertyLineCount; ++i) {
        const QString& line = lines[i];
        switch (i) {
        case kLinePrinter: m_strPrinterName = line; break;
        // Whatever is not exactly "0" switches the flag on, even an empty line. The cheque flag
        // below is read the same way.
        case kLineCheckComplete: m_bCheckComplete = line == kFlagOff ? 0 : 1; break;
        case kLineLinkedBills: m_arrLinkedBills = SplitConsuming(line, kLinkedBillSeparator); break;
        case kLineCheque: m_bCheque = line == kFlagOff ? 0 : 1; break;
        case kLineZoom: m_dZoom = LeadingDouble(line); break;
        case kLineAmountReminder: m_nAmountReminder = LeadingInt(line); break;
        case kLineBillType: m_nBillType = LeadingInt(line); break;
        // Read as a number, unlike the other two flags, so an empty or non-numeric line means off.
        case kLineBookkeeping: m_bAllowBookkeeping = LeadingInt(line) != 0 ? 1 : 0; break;
        case kLineDeviceBusinessType: m_nDeviceBusinessType = LeadingInt(line); break;
        default: break;
        }
    }
}

// ---- the template file ----------------------------------------------------------

void CFormDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        BuildProperties();
        // This order is the file format, and the reading half below must take the fields in the
        // same sequence. The properties text has to be built beforehand, because only
        // m_strProperties is written, not the attributes behind it.
        ar << m_nPageWidth << m_nPageHeight << m_crBackground << m_strProperties << m_nFeedDirection;
        ar.WriteCount(std::uint32_t(m_objects.size()));
        for (const auto& part : m_objects)
            ar.WriteObject(part.get());
        WriteBitmap(ar, m_background ? &*m_background : nullptr);
        return;
    }

    ar >> m_nPageWidth >> m_nPageHeight >> m_crBackground >> m_strProperties;
    ParseProperties();
    ar >> m_nFeedDirection;

    RegisterDesignClasses(ar);
    const std::uint32_t count = ar.ReadCount(kMinStoredPartBytes);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<CObject> obj =
            ar.ReadObject([](const CObject& o) { return dynamic_cast<const CDesignObject*>(&o) != nullptr; });
        // A null entry would be a part that is not there.
        if (!obj)
            throw CArchiveException(CArchiveException::badIndex, QStringLiteral("part %1 is a null object").arg(i));
        // The list takes ownership here. The cast relies on the filter passed to ReadObject, which
        // accepts nothing but CDesignObject.
        m_objects.emplace_back(static_cast<CDesignObject*>(obj.release()));
    }

    // The parts enter in list order and are then sorted by their stored numbers and numbered
    // afresh, so gaps and duplicates disappear: 0, 3, 3 becomes 1, 2, 3.
    m_arrTabOrder.clear();
    for (const auto& part : m_objects)
        m_arrTabOrder.append(part.get());
    SortTabOrder();

    m_background = ReadBitmap(ar);
}

// Not const, because storing goes through BuildProperties and so refreshes m_strProperties.
QByteArray CFormDoc::SaveToBytes()
{
    CArchive ar(CArchive::store);
    Serialize(ar);
    return ar.Buffer();
}

bool CFormDoc::LoadFromBytes(const QByteArray& bytes, QString* error)
{
    // Needed before reading: Serialize appends to the part list, and ParseProperties leaves
    // attributes without a line as they are.
    DeleteContents();
    try {
        CArchive ar(CArchive::load, bytes);
        Serialize(ar);
        return true;
    } catch (const CArchiveException& e) {
        // Parts and attributes read before the failure are still in place at this point.
        // Exceptions of other types are not caught and reach the caller.
        DeleteContents();
        if (error)
            *error = QStringLiteral("模板文件已损坏：%1。\n技术细节：%2").arg(e.Reason(), e.m_detail);
        return false;
    }
}

bool CFormDoc::SaveToFile(const QString& path, QString* error)
{
    // The bytes are complete before the file is opened, so a failure while storing cannot touch
    // the existing file.
    const QByteArray bytes = SaveToBytes();
    // QSaveFile writes to a temporary file and replaces the target in commit. When an earlier step
    // fails, the early return discards the temporary file and the old template stays.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()
        || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool CFormDoc::LoadFromFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // An unreadable file empties the template too, so the caller finds the same state after
        // either kind of failure.
        DeleteContents();
        if (error)
            *error = QStringLiteral("模板文件无法读取。\n技术细节：%1").arg(file.errorString());
        return false;
    }
    return LoadFromBytes(file.readAll(), error);
}

// ---- parts -------------------------------------------------------------------------

CDesignObject* CFormDoc::GetObjectAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_objects[std::size_t(index)].get();
}

// Compares addresses and never follows the pointer, so other methods use it as the membership test
// before they touch a part. Null gives -1, since the list holds no null entries.
int CFormDoc::GetObjectIndex(const CDesignObject* part) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (m_objects[std::size_t(i)].get() == part)
            return i;
    }
    return -1;
}

CDesignObject* CFormDoc::FindObject(const QString& name) const
{
    for (const auto& part : m_objects) {
        if (part->m_strName == name)
            return part.get();
    }
    return nullptr;
}

CDesignObject* CFormDoc::HitTestObjects(int x, int y) const
{
    for (const auto& part : m_objects) {
        if (part->PtInObject(x, y))
            return part.get();
    }
    return nullptr;
}

int CFormDoc::InsertObject(std::unique_ptr<CDesignObject> owned, int index)
{
    if (!owned)
        return 0;
    // Kept because owned is empty once it has been moved into the list.
    CDesignObject* part = owned.get();
    if (index < 0 || index > GetCount())
        index = GetCount();
    m_objects.insert(m_objects.begin() + index, std::move(owned));

    if (m_pCurrent)
        m_pCurrent->m_bSelected = false;
    m_pCurrent = part;
    part->m_bSelected = true;
    part->m_bPrimary = true;

    // Zero means that the part has no TAB number yet. Numbers count from 1 and list positions from
    // 0, so a part numbered 3 goes to position 2, and InsertTabOrder renumbers the ones behind it.
    if (part->m_nTabOrder != 0) {
        // A part put back by undo or redo returns to its place; a place beyond
        // the end is the end.
        InsertTabOrder(std::clamp<int>(part->m_nTabOrder - 1, 0, int(m_arrTabOrder.size())), part);
    } else {
        m_arrTabOrder.append(part);
        part->m_nTabOrder = std::int32_t(m_arrTabOrder.size());
    }

    // Comes last, so that the observer finds the part already in the list, current and numbered.
    return m_pObserver ? m_pObserver->ObjectInserted(*this, *part) : 0;
}

std::unique_ptr<CDesignObject> CFormDoc::Detach(CDesignObject* part)
{
    const int index = GetObjectIndex(part);
    if (index < 0)
        return nullptr;
    // The pointer is moved out before the erase, which would otherwise destroy the part along with
    // its entry.
    std::unique_ptr<CDesignObject> owned = std::move(m_objects[std::size_t(index)]);
    m_objects.erase(m_objects.begin() + index);
    // Nothing may keep pointing at a part that is gone.
    if (m_pCurrent == part)
        m_pCurrent = nullptr;
    m_arrMultiSel.removeAll(part);
    // Closes the gap in the numbers: after removing 2 from 1, 2, 3 the rest are 1, 2. The detached
    // part keeps its own number.
    if (m_arrTabOrder.removeAll(part) > 0)
        RenumberTabOrder();
    return owned;
}

void CFormDoc::RemoveAndDelete(CDesignObject* part)
{
    std::unique_ptr<CDesignObject> owned = Detach(part);
    // The observer still gets a live part, though it is no longer in the template; the part is
    // destroyed when this method returns.
    if (owned && m_pObserver)
        m_pObserver->ObjectRemoved(*this, *owned);
}

void CFormDoc::ShowRequiredElementMessage(const CDesignObject& part) const
{
    ShowMessage(QStringLiteral("支票的必须元素\"%1\"不能删除！").arg(part.m_strName), QString(), MB_OK);
}

bool CFormDoc::RemoveObject(CDesignObject* part)
{
    // Must precede IsRequiredElement, which reads the part. It also turns away null.
    if (GetObjectIndex(part) < 0)
        return false;
    if (IsRequiredElement(part)) {
        ShowRequiredElementMessage(*part);
        return false;
    }
    // Unlike DeleteSelection, this path asks no question and records no undo step.
    RemoveAndDelete(part);
    if (IBillView* view = GetBillView())
        view->Invalidate();
    return true;
}

void CFormDoc::DeleteSelection()
{
    // A refusal or a "no" for the current part ends the whole operation, so the multi-selection is
    // not touched either.
    if (CDesignObject* part = m_pCurrent) {
        if (IsRequiredElement(part)) {
            ShowRequiredElementMessage(*part);
            return;
        }
        // The kind is checked first because it serves as an index into the kDesignKinds table.
        // Kinds that keep no record columns are deleted without a question.
        if (IsDesignKind(part->m_nType) && kDesignKinds[part->m_nType].keepsRecordColumns) {
            const QString question =
                QStringLiteral("您正准备删除部件“%1”\n删除后以前在该部件中套打和预开过的记录将全部丢失！\n删除吗？")
                    .arg(part->m_strName);
            if (ShowMessage(question, kDeleteCaption, MB_ICONWARNING | MB_YESNO) != IDYES)
                return;
        }
        // Index and copy must be taken while the part is still in the list.
        PushUndo(GetObjectIndex(part), kUndoDeleted, 1, *part, QString());
        RemoveAndDelete(part);
    }

    const int n = int(m_arrMultiSel.size());
    if (n > 0) {
        const QString question =
            QStringLiteral("您正准备删除%1个部件\n删除后以前在这些部件中套打和预开过的记录将全部丢失！\n删除吗？").arg(n);
        if (ShowMessage(question, kDeleteCaption, MB_ICONWARNING | MB_YESNO) != IDYES)
            return;
        // A copy is needed because each removal in the loop below also takes the part out of
        // m_arrMultiSel. The TAB numbers themselves are left unchanged by this sort.
        QList<CDesignObject*> ordered = m_arrMultiSel;
        SortByTabNumber(ordered, false);
        // Every part is checked before the first one goes, so a refusal leaves the selection
        // whole.
        for (const CDesignObject* part : ordered) {
            if (IsRequiredElement(part)) {
                ShowMessage(QStringLiteral("支票的必须元素不能删除！"), QString(), MB_OK);
                return;
            }
        }
        for (CDesignObject* part : ordered) {
            // Each index refers to the list as already shortened by the earlier removals: parts at
            // 1 and 3 are recorded as 1 and 2. Undoing the steps newest first therefore puts each
            // part back in its place, and the same holds for the TAB numbers in the copies. The
            // count n marks the steps as one group.
            PushUndo(GetObjectIndex(part), kUndoDeleted, n, *part, QString());
            RemoveAndDelete(part);
        }
        m_arrMultiSel.clear();
    }

    if (IBillView* view = GetBillView())
        view->Invalidate();
}

void CFormDoc::DrawObjects(Dc& dc)
{
    // With this pen mode, drawing the same line twice restores what was there. Both modes are set
    // once for all parts and not put back afterwards.
    dc.SetROP2(R2_NOTXORPEN);
    dc.SetBkMode(TRANSPARENT);
    for (const auto& part : m_objects)
        part->Draw(dc);
}

void CFormDoc::RepositionChildren()
{
    for (const auto& part : m_objects)
        part->RepositionChild();
}

void CFormDoc::SetDisplayMode(int mode)
{
    for (const auto& part : m_objects)
        part->m_nDisplayMode = std::int16_t(mode);
}

int CFormDoc::IsComplete() const
{
    // Stops at the first empty part. The template's m_bCheckComplete is not consulted here.
    for (const auto& part : m_objects) {
        const bool input = part->m_nType == kKindEdit || part->m_nType == kKindDropdown ||
                           part->m_nType == kKindCurrency || part->m_nType == kKindPassword;
        if (input && part->m_bPrint == 1 && part->GetText().isEmpty())
            return 0;
    }
    return 1;
}

bool CFormDoc::IsRequiredElement(const CDesignObject* part) const
{
    if (!part || m_bCheque != 1)
        return false;
    // The exact name decides, whatever the kind of part; a part renamed away from these names no
    // longer counts.
    return std::find(kRequiredChequeElements.begin(), kRequiredChequeElements.end(), part->m_strName) !=
           kRequiredChequeElements.end();
}

// ---- selection ------------------------------------------------------------------------

CDesignObject* CFormDoc::GetCurrentObject() const
{
    if (m_pCurrent)
        return m_pCurrent;
    return m_arrMultiSel.isEmpty() ? nullptr : m_arrMultiSel.last();
}

void CFormDoc::AddToMultiSelection(CDesignObject* part)
{
    // Keeps foreign parts out and each part in the list once; a second entry would make
    // MoveSelection shift the part twice. The selection flags are not set until SelectMultiple.
    if (GetObjectIndex(part) >= 0 && !m_arrMultiSel.contains(part))
        m_arrMultiSel.append(part);
}

CRect CFormDoc::PageRectOnScreen() const
{
    // Starts in 0.1 mm and is converted in place to the units of m_rcScreen, so the move and
    // resize checks can compare the two directly. Zoom is not included.
    RECT page{0, 0, m_nPageWidth, m_nPageHeight};
    ScaleRectToScreen(page);
    return CRect(page);
}

void CFormDoc::InvalidatePageArea() const
{
    IBillView* view = GetBillView();
    if (!view)
        return;
    const CRect page = PageRectOnScreen();
    // The zoom is applied before the page offset is subtracted, so the offset and the margin count
    // in zoomed units.
    CRect area = ScaleRect(page.left, page.top, page.right, page.bottom, view->Zoom());
    area.OffsetRect(-view->PageOffset(), -view->PageOffset());
    area.InflateRect(kPageAreaMargin, kPageAreaMargin);
    view->InvalidateRect(area);
}

void CFormDoc::SelectObject(CDesignObject* part)
{
    // Clearing comes before the membership test, so passing null or a foreign part simply leaves
    // nothing selected.
    ClearSelection();
    if (GetObjectIndex(part) < 0)
        return;
    m_pCurrent = part;
    part->m_bSelected = true;
    part->m_bPrimary = true;
    InvalidatePageArea();
}

void CFormDoc::SelectMultiple()
{
    // A multi-selection of one turns into the current part and its list is emptied, so the
    // operations that look at m_pCurrent first treat it as a single part.
    if (m_arrMultiSel.size() == 1) {
        SelectObject(m_arrMultiSel.first());
        return;
    }
    if (m_arrMultiSel.isEmpty())
        return;
    for (CDesignObject* part : m_arrMultiSel) {
        part->m_bSelected = true;
        part->m_bPrimary = false;
    }
    // The last part added is the primary one, the same part that GetCurrentObject returns for a
    // multi-selection.
    m_arrMultiSel.last()->m_bPrimary = true;
    if (IBillView* view = GetBillView())
        view->Invalidate();
}

void CFormDoc::ClearSelection()
{
    // The flags live in the parts, so they are reset while the pointers to them are still at hand.
    if (m_pCurrent) {
        m_pCurrent->m_bSelected = false;
        m_pCurrent->m_bPrimary = false;
    }
    for (CDesignObject* part : m_arrMultiSel) {
        part->m_bSelected = false;
        part->m_bPrimary = false;
    }
    m_pCurrent = nullptr;
    m_arrMultiSel.clear();
    InvalidatePageArea();
}

void CFormDoc::UnselectObject(CDesignObject* part)
{
    if (!part)
        return;
    // Only the flags change: the part stays current or in the multi-selection if it was there.
    part->m_bSelected = false;
    part->m_bPrimary = false;
    InvalidatePageArea();
}

// ---- TAB order --------------------------------------------------------------------------

void CFormDoc::SortByTabNumber(QList<CDesignObject*>& parts, bool renumber)
{
    // Selection sort, smallest number first. Parts with equal numbers may change places, because
    // the swap can carry one past the other.
    for (qsizetype p = 0; p < parts.size(); ++p) {
        qsizetype smallest = p;
        for (qsizetype j = p + 1; j < parts.size(); ++j) {
            if (parts[j]->m_nTabOrder < parts[smallest]->m_nTabOrder)
                smallest = j;
        }
        parts.swapItemsAt(p, smallest);
        // Renumbering during the sort is harmless, since later passes compare only positions
        // beyond p. Numbers 5, 2, 9 are ordered 2, 5, 9 and become 1, 2, 3.
        if (renumber)
            parts[p]->m_nTabOrder = std::int32_t(p + 1);
    }
}

void CFormDoc::SortTabOrder() { SortByTabNumber(m_arrTabOrder, true); }

// The reverse of SortTabOrder: here the list order is authoritative and the numbers in the parts
// are overwritten to follow it.
void CFormDoc::RenumberTabOrder()
{
    for (qsizetype i = 0; i < m_arrTabOrder.size(); ++i)
        m_arrTabOrder[i]->m_nTabOrder = std::int32_t(i + 1);
}

void CFormDoc::InsertTabOrder(int index, CDesignObject* part)
{
    if (!part)
        return;
    m_arrTabOrder.insert(std::clamp<qsizetype>(index, 0, m_arrTabOrder.size()), part);
    RenumberTabOrder();
}

void CFormDoc::RemoveTabOrder(int index)
{
    if (index < 0 || index >= m_arrTabOrder.size())
        return;
    // The part stays in the template with its old number; only the TAB list closes up.
    m_arrTabOrder.removeAt(index);
    RenumberTabOrder();
}

bool CFormDoc::IsTabSkipped(const CDesignObject* part) const { return !part || !part->TakesTabInput(); }

namespace {

// A part's window and the widgets inside it that take the focus, in their
// order in the focus chain. Moving the window alone would leave its inner
// edits where they were, and TAB from one of them would jump to whatever
// followed it before.
QList<QWidget*> FocusWidgetsOf(QWidget* window)
{
    QList<QWidget*> widgets;
    if (window->focusPolicy() != Qt::NoFocus)
        widgets << window;
    // The focus chain is a ring through all widgets of the top-level window, so the walk ends on
    // returning to its start, and widgets outside this part's window are filtered out.
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (window->isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus)
            widgets << w;
    }
    return widgets;
}

} // namespace

void CFormDoc::ApplyTabOrder()
{
    // Carried across parts, so the last widget of one part is linked to the first of the next:
    // with a1, a2 in one part and b1 in the next, the chain becomes a1, a2, b1.
    QWidget* previous = nullptr;
    for (const CDesignObject* part : m_arrTabOrder) {
        QWidget* window = part->ChildWindow();
        if (IsTabSkipped(part) || !window)
            continue;
        // The part's widgets are collected in full before any link changes, because setTabOrder
        // rearranges the very chain that FocusWidgetsOf walks.
        for (QWidget* widget : FocusWidgetsOf(window)) {
            if (previous)
                QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
    }
}

// ---- keyboard moves and resizes ----------------------------------------------------------

const CUndoStep* CFormDoc::NewestUndo() const { return m_pUndo ? m_pUndo->Peek() : nullptr; }

void CFormDoc::SetUndoStacks(CUndoStack* undo, CUndoStack* redo)
{
    // The stacks are borrowed and never deleted here, so they must outlive their use by the
    // template or be replaced with null.
    m_pUndo = undo;
    m_pRedo = redo;
}

void CFormDoc::PushUndo(int index, int action, int count, const CDesignObject& part, const QString& text)
{
    if (!m_pUndo)
        return;
    // The step owns a clone, so it stays valid after the part itself is changed or destroyed.
    m_pUndo->Push(CUndoStep{index, action, count, part.Clone(), text});
    // Redo steps describe a state that the new change has replaced.
    if (m_pRedo)
        m_pRedo->Clear();
}

void CFormDoc::ResizeSelection(int dx, int dy)
{
    CDesignObject* target = m_pCurrent;
    // A multi-selection of exactly one part is resized as well; with several parts nothing
    // happens.
    if (!target && m_arrMultiSel.size() == 1)
        target = m_arrMultiSel.first();
    if (!target || target->m_bLocked)
        return;

    const CRect old = target->m_rcScreen;
    CRect r(old.left, old.top, old.right + dx, old.bottom + dy);
    if (target->KeepsMinimumSize()) {
        // Never below the minimum that mouse resizing keeps; a part already
        // smaller than that may grow but not shrink.
        const int width = std::max(r.Width(), std::min(old.Width(), target->m_nMinWidth));
        const int height = std::max(r.Height(), std::min(old.Height(), target->m_nMinHeight));
        r.right = r.left + width;
        r.bottom = r.top + height;
    }
    // When the minimum absorbs the whole change, no undo step is recorded.
    if (r == old)
        return;
    // A result that leaves the page is refused whole, not cut to fit.
    const CRect page = PageRectOnScreen();
    if (!RectContains(page.left, page.top, page.right, page.bottom, r.left, r.top, r.right, r.bottom))
        return;

    // A run of resizes of one part is undone at once.
    const CUndoStep* newest = NewestUndo();
    // The run continues when the newest step carries the resize tag and its copy differs from the
    // part in nothing but the rectangle. No new step is pushed then, so the one kept holds the
    // size from before the first key press.
    const bool sameRun = newest && newest->pObject && newest->strText == kUndoResize &&
                         newest->pObject->IsEqual(target, kEqualIgnoreRect);
    if (!sameRun)
        PushUndo(GetObjectIndex(target), kUndoChanged, 1, *target, kUndoResize);
    target->SetScreenRect(r);
}

void CFormDoc::MoveSelection(int dx, int dy)
{
    const CRect page = PageRectOnScreen();
    const auto onPage = [&page](const CRect& r) {
        return RectContains(page.left, page.top, page.right, page.bottom, r.left, r.top, r.right, r.bottom);
    };

    if (CDesignObject* part = m_pCurrent) {
        if (part->m_bLocked)
            return;
        CRect moved = part->m_rcScreen;
        moved.OffsetRect(dx, dy);
        if (!onPage(moved))
            return;
        // A run of moves of one part is undone at once.
        const CUndoStep* newest = NewestUndo();
        // IsEqual ignores the rectangle here, so the size is compared separately: after a resize
        // the sizes differ and the next move starts its own step, while after a move only the
        // position differs.
        const bool sameRun = newest && newest->pObject && newest->pObject->m_rcScreen.Size() == part->m_rcScreen.Size() &&
                             newest->pObject->IsEqual(part, kEqualIgnoreRect);
        if (!sameRun)
            PushUndo(GetObjectIndex(part), kUndoChanged, 1, *part, QString());
        part->SetScreenRect(moved);
        return;
    }

    if (m_arrMultiSel.isEmpty())
        return;
    QList<CDesignObject*> unlocked;
    // The bounds take in locked parts too, so a locked part at the page edge can stop the group
    // although it would not move itself.
    CRect bounds = m_arrMultiSel.first()->m_rcScreen;
    for (CDesignObject* part : m_arrMultiSel) {
        const CRect& r = part->m_rcScreen;
        bounds = CRect(std::min(bounds.left, r.left), std::min(bounds.top, r.top), std::max(bounds.right, r.right),
                       std::max(bounds.bottom, r.bottom));
        if (!part->m_bLocked)
            unlocked.append(part);
    }
    bounds.OffsetRect(dx, dy);
    // The group is tested as one rectangle, so either all unlocked parts move by the same distance
    // or none does, and their spacing is kept.
    if (!onPage(bounds) || unlocked.isEmpty())
        return;

    // The newest steps are those of the last move of these same parts when
    // they are as many and end with the same part.
    const int m = int(unlocked.size());
    const CUndoStep* newest = NewestUndo();
    // Decided once before the loop, because the first PushUndo makes another step the newest.
    const bool sameRun = newest && newest->pObject && newest->nCount == m && newest->nAction == kUndoChanged &&
                         newest->strText == kUndoMultiMove && newest->pObject->IsEqual(unlocked.last(), kEqualIgnoreRect);
    for (CDesignObject* part : unlocked) {
        // Every step of the group carries the count m, which the test above compares on the next
        // key press.
        if (!sameRun)
            PushUndo(GetObjectIndex(part), kUndoChanged, m, *part, kUndoMultiMove);
        CRect moved = part->m_rcScreen;
        moved.OffsetRect(dx, dy);
        part->SetScreenRect(moved);
    }
}

void CFormDoc::MoveAllObjects(int dx, int dy)
{
    const int n = GetCount();
    for (int i = 0; i < n; ++i) {
        CDesignObject* part = m_objects[std::size_t(i)].get();
        // Each part gets its own step with the shared count n. Locked parts are moved as well.
        PushUndo(i, kUndoChanged, n, *part, QString());
        CRect moved = part->m_rcScreen;
        // The signs are reversed: dx = 10 moves each part 10 units to the left.
        moved.OffsetRect(-dx, -dy);
        part->SetScreenRect(moved);
    }
}

// ---- announcements -----------------------------------------------------------------------

void CFormDoc::NotifyObjectRenamed(CDesignObject& part, const QString& oldName)
{
    // Only passes the news on; the part is not changed here. Without an observer the call does
    // nothing, as in the three methods below.
    if (m_pObserver)
        m_pObserver->ObjectRenamed(*this, oldName, part);
}

void CFormDoc::NotifyRecordingChanged(CDesignObject& part)
{
    if (m_pObserver)
        m_pObserver->ObjectRecordingChanged(*this, part);
}

void CFormDoc::NotifyFieldKindChanged(CDesignObject& part)
{
    if (m_pObserver)
        m_pObserver->ObjectFieldKindChanged(*this, part);
}

void CFormDoc::NotifyDigitsChanged(CDesignObject& part)
{
    if (m_pObserver)
        m_pObserver->ObjectDigitsChanged(*this, part);
}
