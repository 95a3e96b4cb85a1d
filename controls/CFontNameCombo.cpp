/*
 * Keeps the face names in m_list and mirrors them into the combo's items, so that an item's row is
 * also its index in m_list. A choice by the user goes through OnSelChange, which reorders m_list,
 * rebuilds the items and selects the top one. The drop-down entries and the closed field are both
 * painted by DrawEntry, which keeps their look the same. Selections made by the code itself are
 * hidden from listeners by signal blockers.
 */
#include "controls/CFontNameCombo.h"

#include "controls/SystemLook.h"
#include "platform/Dc.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>


namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int kScreenDpi = 96;
constexpr int kPointsPerInch = 72;

// The window system's inactive-border colour: the face of inactive frames.
COLORREF InactiveBorderColor()
{
    return FromQColor(QApplication::palette().color(QPalette::Inactive, QPalette::Window));
}

// Draws the entries of the drop-down list.
class FontEntryDelegate : public QStyledItemDelegate {
public:
    explicit FontEntryDelegate(CFontNameCombo* combo)
        : QStyledItemDelegate(combo),
          m_combo(combo)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The height must be the one paint hands to DrawEntry, since the font size is worked out
        // from it.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_combo->ItemHeight());
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const CFontNameList& list = m_combo->List();
        const int row = index.row();
        Dc dc(*painter);
        CFontNameCombo::DrawEntry(dc, CRect::FromQRect(option.rect), list.FaceAt(row), m_combo->ItemHeight(),
                                  option.state & QStyle::State_Selected, m_combo->isEnabled(),
                                  list.HasLineAbove(row), list.HasLineBelow(row));
    }

private:
    CFontNameCombo* m_combo;
};

} // namespace

CFontNameCombo::CFontNameCombo(QWidget* parent)
    : QComboBox(parent)
{
    setItemDelegate(new FontEntryDelegate(this));   // owned by the combo
    // The activated signal comes from user choices only, so the setCurrentIndex calls in this
    // class don't lead back into OnSelChange.
    connect(this, &QComboBox::activated, this, &CFontNameCombo::OnSelChange);
    ResetFaces(TrueTypeFaceNames());
}

CFontNameCombo::~CFontNameCombo() = default;

QStringList CFontNameCombo::TrueTypeFaceNames()
{
    QStringList faces;
    // Bitmap fonts are left out even when they can be scaled, and so are the families private to
    // the system.
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isScalable(family) && !QFontDatabase::isBitmapScalable(family) &&
            !QFontDatabase::isPrivateFamily(family))
            faces.append(family);
    return faces;
}

void CFontNameCombo::ResetFaces(const QStringList& faces)
{
    // The list comes first, as SyncItems copies the items from it.
    m_list.Reset(faces);
    SyncItems();
    const QSignalBlocker blocker(this);
    // With a single face count() is 1, entry 1 does not exist and nothing is selected.
    setCurrentIndex(kInitialEntry < count() ? kInitialEntry : -1);
}

void CFontNameCombo::SyncItems()
{
    // Clearing and refilling moves the current index; the blocker hides those passing changes, and
    // the callers set the final index afterwards.
    const QSignalBlocker blocker(this);
    clear();
    addItems(m_list.Faces());
}

QString CFontNameCombo::GetSelectedFontName() const
{
    const int selected = currentIndex();
    // With nothing selected, entry 1; an empty name when the list is shorter.
    return m_list.FaceAt(selected >= 0 ? selected : kInitialEntry);
}

bool CFontNameCombo::SelectFontName(const QString& face)
{
    // A recent face is in the list twice, and the search finds its copy at the top. A result of -1
    // clears the selection.
    const int index = m_list.Find(face);
    const QSignalBlocker blocker(this);
    setCurrentIndex(index);
    return index >= 0;
}

void CFontNameCombo::OnSelChange(int index)
{
    m_list.Choose(index);
    SyncItems();
    const QSignalBlocker blocker(this);
    // Choose has put the face at the top, so its new row is 0 whatever row was clicked.
    setCurrentIndex(count() > 0 ? 0 : -1);
}

int CFontNameCombo::ItemHeight() const
{
    return fontMetrics().height() + kItemPadding;
}

void CFontNameCombo::DrawEntry(Dc& dc, const CRect& rect, const QString& face, int itemHeight, bool selected,
                               bool enabled, bool lineAbove, bool lineBelow)
{
    if (face.isNull()) {
        dc.FillSolidRect(rect, enabled ? kWhite : InactiveBorderColor());
        return;
    }
    COLORREF back = kWhite;
    COLORREF text = kBlack;
    if (selected) {
        back = kSelectedBack;
        text = kWhite;
    }
    // Tested after the selection, so a disabled control shows no highlight.
    if (!enabled) {
        back = InactiveBorderColor();
        text = SystemLook::GetSysColor(SystemLook::COLOR_GRAYTEXT);
    }
    // Every face shows in itself, at a size that fits the entry (points to
    // pixels cut toward zero, as a point font is made).
    LOGFONT lf;
    lf.lfFaceName = face;
    // An item height of 21 gives 13 points, 13 * 96 / 72 = 17 pixels, hence -17; the minus sign
    // asks for character height rather than cell height.
    lf.lfHeight = -((itemHeight - kFontMargin) * kScreenDpi / kPointsPerInch);
    const LOGFONT oldFont = dc.SelectFont(lf);
    dc.FillSolidRect(rect, back);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(text);
    dc.DrawText(face, rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (lineBelow) {
        dc.MoveTo(rect.left, rect.bottom - 1);
        dc.LineTo(rect.right, rect.bottom - 1);
    }
    // Where two entries meet at y = 40, the line below is at 39 and this one at 41, which makes a
    // double rule.
    if (lineAbove) {
        dc.MoveTo(rect.left, rect.top + 1);
        dc.LineTo(rect.right, rect.top + 1);
    }
    dc.SelectFont(oldFont);
}

void CFontNameCombo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style supplies the frame and arrow; the text is left to DrawEntry, which uses the face's
    // own font.
    option.currentText.clear();
    option.currentIcon = QIcon();
    style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, this);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    Dc dc(painter);
    const int selected = currentIndex();
    DrawEntry(dc, CRect::FromQRect(field), selected >= 0 ? m_list.FaceAt(selected) : QString(), ItemHeight(),
              hasFocus(), isEnabled(), false, false);
}
