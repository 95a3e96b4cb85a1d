/*
 * Paints a combo box by hand and, when it is editable, narrows its list as the user types. Typing
 * reaches OnEditChange through the line edit, and m_filter decides from the text and the present
 * items whether to swap in another list or close it. The saved list goes back on a left press or
 * when the focus leaves. Each swap runs through ReplaceItems, which silences the combo's signals
 * and rewrites the text that the swap disturbs.
 */
#include "controls/CExtComboBox.h"

#include "controls/Palette.h"
#include "controls/SkinDrawing.h"
#include "platform/Dc.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

namespace {
constexpr int kDropStates = 4;
constexpr int kDropDisabled = 3;
constexpr int kDropButtonRight = 17;   // from the right edge to the button's left
constexpr int kDropButtonTop = 2;
constexpr int kFaceInset = 2;          // the focus highlight of a drop-down list
constexpr int kFaceRightInset = 18;
constexpr int kTextIndent = 4;
constexpr int kMinimumHeight = kDropButtonTop * 2 + CExtComboBox::kDropButtonHeight;
constexpr int kFontPadding = 6;
constexpr COLORREF kFocusFrame = RGB(245, 219, 149);
constexpr COLORREF kDisabledFrame = RGB(212, 208, 200);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGreyText = RGB(128, 128, 128);

// Keys that edit the text: while the list is open they still go to the edit.
bool IsEditingKey(const QKeyEvent* key)
{
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        // Up and Down carry no text and Ctrl combinations usually carry a control character, so
        // both stay with the list. Letters and digits go to the edit.
        return !key->text().isEmpty() && key->text().front().isPrint();
    }
}
} // namespace

CExtComboBox::CExtComboBox(QWidget* parent)
    : QComboBox(parent),
      m_crHot(Palette::kFrame),
      m_skin(Skins::Shared(QStringLiteral("combobox.bmp")))
{
    setInsertPolicy(QComboBox::NoInsert);
    view()->installEventFilter(this);
}

CExtComboBox::~CExtComboBox() = default;

bool CExtComboBox::event(QEvent* event)
{
    // setEditable() is not virtual, so a new line edit is noticed here, at the next event.
    // m_pHookedEdit becomes null when its edit is destroyed, so a successor at the same address is
    // still hooked.
    if (lineEdit() && lineEdit() != m_pHookedEdit)
        HookEdit();
    return QComboBox::event(event);
}

void CExtComboBox::HookEdit()
{
    QLineEdit* edit = lineEdit();
    m_pHookedEdit = edit;
    // The text and caret stay as typed: no completion of its own.
    setCompleter(nullptr);
    // textEdited fires for the user's changes and not for setText(), so the text written by
    // ReplaceItems does not start another round of filtering.
    connect(edit, &QLineEdit::textEdited, this, &CExtComboBox::OnEditChange, Qt::UniqueConnection);
    PlaceEdit();
}

void CExtComboBox::PlaceEdit()
{
    if (QLineEdit* edit = lineEdit()) {
        // At 100 x 20 the edit spans 3 to 81 across and 2 to 18 down, clear of the drop button
        // that starts at 83.
        const CRect r(kTextIndent - 1, kFaceInset, width() - kFaceRightInset - 1, height() - kFaceInset);
        edit->setGeometry(r.ToQRect());
    }
}

bool CExtComboBox::IsListShown() const
{
    return view() && view()->isVisible();
}

QStringList CExtComboBox::Items() const
{
    // Reads the combo as it stands: after FilterItems has run, this is the narrowed list.
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items.append(itemText(i));
    return items;
}

CRect CExtComboBox::DropButtonRect() const
{
    const int left = width() - kDropButtonRight;
    return CRect(left, kDropButtonTop, left + kDropButtonWidth, kDropButtonTop + kDropButtonHeight);
}

int CExtComboBox::DropButtonState() const
{
    if (!isEnabled())
        return kDropDisabled;
    return m_bMouseOver ? 1 : 0;
}

QSize CExtComboBox::sizeHint() const
{
    const QSize base = QComboBox::sizeHint();
    // A font 12 high needs 18 and gets the minimum of 20; one 20 high gets 26.
    return QSize(base.width(), std::max(kMinimumHeight, fontMetrics().height() + kFontPadding));
}

QSize CExtComboBox::minimumSizeHint() const
{
    const QSize base = QComboBox::minimumSizeHint();
    return QSize(base.width(), sizeHint().height());
}

void CExtComboBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Dc dc(painter);
    const CRect r = CRect::FromQRect(rect());
    dc.FillSolidRect(r, kWhite);
    DrawDropButton(dc, r);
    if (!isEditable()) {
        CRect textRect = r;
        if (m_bFocused && !IsListShown()) {
            // At 100 x 20 the white ring is 2, 2, 82, 18, the coloured one lies a pixel inside it,
            // and the highlight fills 4, 4, 80, 16. The text then uses that inner rectangle.
            CRect face(r.left + kFaceInset, r.top + kFaceInset, r.right - kFaceRightInset, r.bottom - kFaceInset);
            dc.FrameRect(face, DcBrush::Solid(kWhite));
            face.DeflateRect(1, 1);
            dc.FrameRect(face, DcBrush::Solid(kFocusFrame));
            dc.DrawFocusRect(face);
            face.DeflateRect(1, 1);
            dc.FillSolidRect(face, FromQColor(palette().color(QPalette::Active, QPalette::Highlight)));
            textRect = face;
        }
        DrawComboText(dc, textRect);
    }
    DrawComboFrame(dc, r);
}

void CExtComboBox::DrawDropButton(Dc& dc, const CRect&)
{
    const QImage image = Skins::StateImage(m_skin, kDropStates, DropButtonState(), false);
    if (!image.isNull())
        dc.DrawImage(DropButtonRect(), image);
}

void CExtComboBox::DrawComboText(Dc& dc, const CRect& rect)
{
    const QString text = currentText();
    if (text.isEmpty() || isEditable())
        return;
    dc.SelectFont(Skins::ControlLogFont());
    dc.SetBkMode(TRANSPARENT);
    CRect r = rect;
    // This test must match the one in paintEvent: white text is readable on the highlight but
    // would vanish on the plain white face.
    if (m_bFocused && !IsListShown()) {
        dc.SetTextColor(kWhite);
    } else {
        r.left += kTextIndent;
        if (!isEnabled())
            dc.SetTextColor(kGreyText);
        else
            dc.SetTextColor(m_bFocused ? kBlack : FromQColor(palette().color(QPalette::Text)));
    }
    dc.DrawText(text, r, DT_SINGLELINE | DT_VCENTER);
}

void CExtComboBox::DrawComboFrame(Dc& dc, const CRect& rect)
{
    dc.FrameRect(rect, DcBrush::Solid(m_crHot));
    if (!isEnabled()) {
        // At a width of 100 this inner frame ends at 82, so it does not cross the drop button.
        dc.FrameRect(CRect(rect.left + 1, rect.top + 1, rect.right - kFaceRightInset, rect.bottom - 1),
                     DcBrush::Solid(kDisabledFrame));
    }
}

void CExtComboBox::resizeEvent(QResizeEvent* event)
{
    // The base class places the line edit by the style's rules, so PlaceEdit has to run after it.
    QComboBox::resizeEvent(event);
    PlaceEdit();
}

void CExtComboBox::showEvent(QShowEvent* event)
{
    QComboBox::showEvent(event);
    PlaceEdit();
}

void CExtComboBox::enterEvent(QEnterEvent* event)
{
    m_bMouseOver = true;
    update(DropButtonRect().ToQRect());
    QComboBox::enterEvent(event);
}

void CExtComboBox::leaveEvent(QEvent* event)
{
    m_bMouseOver = false;
    update(DropButtonRect().ToQRect());
    QComboBox::leaveEvent(event);
}

void CExtComboBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_bAutoFilter && m_filter.IsActive())
        RestoreItems();
    if (event->button() == Qt::LeftButton && isEditable() && !IsListShown()) {
        // The whole face outside the edit opens the list.
        showPopup();
        return;
    }
    QComboBox::mousePressEvent(event);
}

void CExtComboBox::focusInEvent(QFocusEvent* event)
{
    m_bFocused = true;
    update();
    QComboBox::focusInEvent(event);
}

void CExtComboBox::focusOutEvent(QFocusEvent* event)
{
    // Opening the list keeps the focus in the control (the list's pop-up
    // window takes the activation on some platforms).
    if (event->reason() != Qt::PopupFocusReason && !IsListShown()) {
        m_bFocused = false;
        if (m_filter.IsActive()) {
            // Leaving the control gives the full list back, so that no item
            // is lost to a filter the user left behind.
            const QString text = currentText();
            // The text was read beforehand because the swap empties the combo and overwrites the
            // edit.
            ReplaceItems(m_filter.SavedItems(), text);
            {
                const QSignalBlocker blocker(this);
                // Filling an empty combo may select its first item, so the index is set again from
                // the text. Text that matches no item gives -1, which blanks the edit; setEditText
                // below then puts it back.
                setCurrentIndex(findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
                if (isEditable())
                    setEditText(text);
            }
            // Cleared last, since the saved items are needed above.
            m_filter.Clear();
        }
        update();
    }
    QComboBox::focusOutEvent(event);
}

void CExtComboBox::showPopup()
{
    // The focus highlight is hidden while the list is open, so opening and closing both need a
    // full repaint.
    QComboBox::showPopup();
    update();
}

void CExtComboBox::hidePopup()
{
    QComboBox::hidePopup();
    update();
}

bool CExtComboBox::eventFilter(QObject* watched, QEvent* event)
{
    // While the list is open it has the keyboard; typing still edits the text.
    if (watched == view() && lineEdit()) {
        if (event->type() == QEvent::KeyPress && IsEditingKey(static_cast<QKeyEvent*>(event))) {
            // The edit's own signal then drives the filter. Returning true keeps the list from
            // also using the key for its item search.
            QCoreApplication::sendEvent(lineEdit(), event);
            return true;
        }
        if (event->type() == QEvent::InputMethod) {
            QCoreApplication::sendEvent(lineEdit(), event);
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void CExtComboBox::OnEditChange(const QString& text)
{
    if (!m_bAutoFilter)
        return;
    // A replacement list takes precedence; closing is considered when there is none, and filtered
    // is tested before it is dereferenced.
    const CComboFilter::Step step = m_filter.OnEditChange(text, Items());
    if (step.filtered)
        FilterItems(*step.filtered, text);
    else if (step.closeList && IsListShown())
        hidePopup();
}

void CExtComboBox::ReplaceItems(const QStringList& items, const QString& text)
{
    const QSignalBlocker blocker(this);
    clear();
    addItems(items);
    // clear() and addItems() can change the edit's text, so it is written back here. The caret
    // goes to the end, wherever it stood before.
    if (QLineEdit* edit = lineEdit()) {
        edit->setText(text);
        edit->deselect();
        edit->setCursorPosition(int(text.size()));
    }
}

void CExtComboBox::FilterItems(const QStringList& items, const QString& text)
{
    ReplaceItems(items, text);
    // Reopened so that the list takes the height of its new items.
    if (IsListShown())
        QComboBox::hidePopup();
    // Runs even if the list was closed, so typing that yields a filtered list also opens it.
    showPopup();
}

void CExtComboBox::RestoreItems()
{
    // m_filter is not cleared here; the focus-out path does that.
    ReplaceItems(m_filter.SavedItems(), currentText());
}
