#include "controls/CMultiColumnCombo.h"

#include "core/Paths.h"
#include "controls/grid/GridDocument.h"
#include "controls/grid/GridModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace {

const QString kChequeBookFolder = QStringLiteral("支票簿");
const QString kPayeeDocument = QStringLiteral("收款人.gdl");
constexpr int kPayeeNumberColumn = 1;
constexpr int kPayeeNameColumn = 2;
constexpr QRgb kBackground = qRgb(192, 192, 192);
constexpr QRgb kPressedFrame = qRgb(128, 128, 128);
const char* const kFontFace = "MS Sans Serif";
constexpr int kFontPoints = 8;

} // namespace

CMultiColumnCombo::CMultiColumnCombo(int displayColumn, QWidget* parent) : QWidget(parent), m_displayColumn(displayColumn)
{
    setFont(QFont(QString::fromLatin1(kFontFace), kFontPoints));
    setFocusPolicy(Qt::StrongFocus);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(kBackground));
    setPalette(pal);
    setAutoFillBackground(true);

    m_edit = new QLineEdit(this);
    m_edit->setFrame(false);
    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_typed)
            return;
        const int row = FindAndSelect(text);
        ShowDropDown(row >= 0);
    });

    RecalcLayout();
}

CMultiColumnCombo::~CMultiColumnCombo()
{
    if (m_capturing)
        qApp->removeEventFilter(this);
}

QRect CMultiColumnCombo::ButtonRect() const
{
    return QRect(QPoint(width() - 17, 2), QPoint(width() - 3, height() - 2));
}

QTableWidget* CMultiColumnCombo::List() const
{
    if (m_list)
        return m_list;
    auto* self = const_cast<CMultiColumnCombo*>(this);
    m_list = new QTableWidget(self);
    m_list->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    m_list->setAttribute(Qt::WA_ShowWithoutActivating);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(true);
    m_list->verticalHeader()->hide();
    m_list->viewport()->setMouseTracking(true);
    m_list->viewport()->installEventFilter(self);
    m_list->hide();

    m_list->setColumnCount(1);
    auto* header = new QTableWidgetItem(QString());  // owned by the list
    header->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_list->setHorizontalHeaderItem(0, header);
    m_list->setColumnWidth(0, kFirstColumnWidth);
    PlaceList();
    return m_list;
}

void CMultiColumnCombo::PlaceList() const
{
    const QPoint below = mapToGlobal(QPoint(1, height()));
    m_list->setGeometry(below.x(), below.y(), std::max(0, width() - 2), kListHeight);
}

void CMultiColumnCombo::RecalcLayout()
{
    m_edit->setGeometry(1, 1, std::max(0, width() - 1 - kButtonWidth), std::max(0, height() - 2));
    if (m_list)
        PlaceList();
}

// --- Rows ---

void CMultiColumnCombo::SetCurSel(int row)
{
    if (row < 0 || row >= List()->rowCount())
        return;
    List()->setCurrentCell(row, 0);
    List()->selectRow(row);
}

int CMultiColumnCombo::GetCurSel() const
{
    const QList<QTableWidgetSelectionRange> ranges = List()->selectedRanges();
    int first = -1;
    for (const QTableWidgetSelectionRange& r : ranges)
        if (first < 0 || r.topRow() < first)
            first = r.topRow();
    return first;
}

int CMultiColumnCombo::InsertItem(const QString& text)
{
    List()->insertRow(0);
    List()->setItem(0, 0, new QTableWidgetItem(text));  // owned by the list
    return 0;
}

int CMultiColumnCombo::FindItem(int start, const QString& text) const
{
    const int rows = List()->rowCount();
    if (start < 0 || start >= rows)
        return -1;
    for (int i = 0; i < rows; ++i) {
        const int row = (start + i) % rows;
        const QTableWidgetItem* item = List()->item(row, 0);
        if (item && item->text() == text)
            return row;
    }
    return -1;
}

void CMultiColumnCombo::ResetContent()
{
    List()->setRowCount(0);
    List()->setColumnCount(0);
}

int CMultiColumnCombo::FindAndSelect(const QString& text)
{
    if (text.isEmpty())
        return -1;
    const QString needle = text.toLower();
    for (int row = 0; row < List()->rowCount(); ++row) {
        const QTableWidgetItem* item = List()->item(row, 0);
        const QString cell = item ? item->text().toLower() : QString();
        if (cell.size() < needle.size() || !cell.contains(needle))
            continue;
        SetCurSel(row);
        // The found row becomes the top row when it lies below it.
        const int top = List()->rowAt(0);
        if (top >= 0 && top < row)
            List()->scrollTo(List()->model()->index(row, 0), QAbstractItemView::PositionAtTop);
        return row;
    }
    return -1;
}

void CMultiColumnCombo::SelectCurrent()
{
    m_typed = false;
    const int row = GetCurSel();
    if (row == -1)
        return;
    const QTableWidgetItem* item = List()->item(row, m_displayColumn);
    m_edit->setText(item ? item->text() : QString());
    Q_EMIT SelChange();
    if (QTableWidgetItem* first = List()->item(row, 0))
        List()->scrollToItem(first);
}

// --- The list ---

bool CMultiColumnCombo::IsDropped() const
{
    return m_list && m_list->isVisible();
}

void CMultiColumnCombo::FitColumns()
{
    const int columns = List()->columnCount();
    const int client = width();
    if (columns == 1) {
        if (List()->columnWidth(0) < client)
            List()->setColumnWidth(0, client);
        List()->horizontalHeader()->hide();
        return;
    }
    int sum = 0;
    for (int c = 0; c < columns; ++c)
        sum += List()->columnWidth(c);
    if (columns > 0 && sum < client) {
        const int extra = (client - sum) / columns;
        for (int c = 0; c < columns; ++c)
            List()->setColumnWidth(c, List()->columnWidth(c) + extra);
    }
    List()->horizontalHeader()->show();
}

void CMultiColumnCombo::ShowDropDown(bool show)
{
    if (!isVisible() || show == IsDropped())
        return;
    RecalcLayout();
    if (show) {
        FitColumns();
        List()->show();
        List()->raise();
        m_edit->setFocus();
        CaptureList();  // a click elsewhere in the window closes the list
    } else {
        List()->hide();
        if (m_capturing) {
            qApp->removeEventFilter(this);
            m_capturing = false;
        }
    }
}

void CMultiColumnCombo::CaptureList()
{
    if (!IsDropped() || m_capturing)
        return;
    qApp->installEventFilter(this);
    m_capturing = true;
}

// --- Text ---

void CMultiColumnCombo::SetWindowText(const QString& text)
{
    m_edit->setText(text);
    m_text = text;
}

// --- Keys and focus of the edit, clicks on the list and elsewhere ---

bool CMultiColumnCombo::EditKey(QKeyEvent* event)
{
    const bool alt = event->modifiers() & Qt::AltModifier;
    if (!alt)
        m_typed = true;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (alt) {
            ShowDropDown(!IsDropped());
            CaptureList();
            return true;
        } else {
            const int current = GetCurSel();
            int row = current;
            if (event->key() == Qt::Key_Down)
                row = current < 0 ? 0 : std::min(current + 1, List()->rowCount() - 1);
            else if (current > 0)
                row = current - 1;
            SetCurSel(row);
            SelectCurrent();
            return true;
        }
    case Qt::Key_F4:
        ShowDropDown(!IsDropped());
        CaptureList();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter commits the row instead of closing the dialog.
        ShowDropDown(false);
        SelectCurrent();
        return true;
    case Qt::Key_Escape:
        // Escape closes a shown list only; otherwise it goes on to the dialog.
        if (IsDropped()) {
            ShowDropDown(false);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void CMultiColumnCombo::EditLostFocus()
{
    if (m_isPayeeField && m_isPayeeField()) {
        const QString typed = m_edit->text().trimmed();
        QString text = typed;
        bool ok = false;
        const qlonglong number = typed.toLongLong(&ok);
        if (!typed.isEmpty() && ok && number > 0)
            if (const std::optional<QString> name = LookUpPayee(typed, PayeeDocumentPath()))
                text = *name;
        m_edit->setText(text);
    }
    ShowDropDown(false);
    Q_EMIT EditFocusChanged(false);
}

bool CMultiColumnCombo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (EditKey(static_cast<QKeyEvent*>(event)))
                return true;
            break;
        case QEvent::ShortcutOverride: {
            // Enter and Escape stay with the edit rather than the dialog's buttons.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || (key == Qt::Key_Escape && IsDropped()))
                event->accept();
            break;
        }
        case QEvent::FocusIn:
            Q_EMIT EditFocusChanged(true);
            break;
        case QEvent::FocusOut:
            EditLostFocus();
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (m_list && watched == m_list->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            // The row under the mouse follows it.
            const int row = List()->rowAt(static_cast<QMouseEvent*>(event)->position().toPoint().y());
            if (row >= 0 && row != GetCurSel())
                SetCurSel(row);
            return false;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            // A row closes the list; either way the selected row is committed.
            const int row = List()->rowAt(static_cast<QMouseEvent*>(event)->position().toPoint().y());
            if (row >= 0) {
                SetCurSel(row);
                ShowDropDown(false);
            }
            SelectCurrent();
            return true;
        }
        return false;
    }
    // While the list is shown, a press anywhere outside the list and this
    // control closes it without changing the text.
    if (m_capturing && event->type() == QEvent::MouseButtonPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        const bool inList = widget && m_list && (widget == m_list || m_list->isAncestorOf(widget));
        const bool inSelf = widget && (widget == this || isAncestorOf(widget));
        if (widget && !inList && !inSelf)
            ShowDropDown(false);
    }
    return false;
}

void CMultiColumnCombo::focusInEvent(QFocusEvent*)
{
    m_edit->setFocus();
}

void CMultiColumnCombo::hideEvent(QHideEvent*)
{
    if (m_list)
        m_list->hide();
    if (m_capturing) {
        qApp->removeEventFilter(this);
        m_capturing = false;
    }
}

// --- The button ---

void CMultiColumnCombo::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !ButtonRect().contains(event->position().toPoint()))
        return;
    m_buttonPressed = true;
    update();
    FindAndSelect(m_edit->text());
    ShowDropDown(!IsDropped());
}

void CMultiColumnCombo::mouseMoveEvent(QMouseEvent* event)
{
    if (m_buttonPressed && !ButtonRect().contains(event->position().toPoint()))
        ReleaseButton();
}

void CMultiColumnCombo::mouseReleaseEvent(QMouseEvent*)
{
    if (m_buttonPressed)
        ReleaseButton();
}

void CMultiColumnCombo::ReleaseButton()
{
    m_buttonPressed = false;
    update();
    if (IsDropped())
        CaptureList();
}

void CMultiColumnCombo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(0, height() - 1, 0, 0);
    p.drawLine(0, 0, width() - 1, 0);

    // The face grows by a pixel at the top, right and bottom.
    const QRect face = ButtonRect().adjusted(0, -1, 1, 1);
    if (m_buttonPressed) {
        p.setPen(QColor(kPressedFrame));
        p.drawRect(face.adjusted(0, 0, -1, -1));
    } else {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = face;
        style()->drawControl(QStyle::CE_PushButtonBevel, &button, &p, this);
    }
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = face.adjusted(2, 2, -2, -2).translated(m_buttonPressed ? QPoint(1, 1) : QPoint());
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &p, this);
}

void CMultiColumnCombo::resizeEvent(QResizeEvent*)
{
    RecalcLayout();
}

void CMultiColumnCombo::moveEvent(QMoveEvent*)
{
    RecalcLayout();
}

// --- The payee lookup ---

QString CMultiColumnCombo::PayeeDocumentPath()
{
    return GetAccountSetPath() + u'/' + kChequeBookFolder + u'/' + kPayeeDocument;
}

std::optional<QString> CMultiColumnCombo::LookUpPayee(const QString& text, const QString& documentPath)
{
    GridModel document;
    if (!GridDocument::Load(documentPath, document).ok)
        return std::nullopt;
    for (int row = 1; row < document.Rows(0); ++row)
        if (document.CellText(kPayeeNumberColumn, row, 0).compare(text, Qt::CaseInsensitive) == 0)
            return document.CellText(kPayeeNameColumn, row, 0);
    return std::nullopt;
}
