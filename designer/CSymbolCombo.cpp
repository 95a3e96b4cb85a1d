/*
 * Draws entries of the form "face|character" as glyphs, with DrawEntry serving both the open list
 * and the closed field. The delegate calls it for each row of the list, and paintEvent calls it
 * for the current text inside the frame that the style draws. The colours come from EntryColours,
 * which looks at the combo's own enabled state.
 */
#include "designer/CSymbolCombo.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace {

class SymbolDelegate : public QStyledItemDelegate {
public:
    explicit SymbolDelegate(CSymbolCombo* combo) : QStyledItemDelegate(combo), m_combo(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        m_combo->DrawEntry(*painter, option.rect, index.data().toString(), option.state & QStyle::State_Selected);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Just the height is fixed; the width still comes from the base class, which measures the
        // whole "face|character" text.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), CSymbolCombo::kItemHeight);
    }

private:
    CSymbolCombo* m_combo;
};

} // namespace

CSymbolCombo::CSymbolCombo(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new SymbolDelegate(this));
    setMinimumHeight(kItemHeight + 4);
}

CSymbolCombo::Colours CSymbolCombo::EntryColours(bool selected) const
{
    // Tested before the selection, so a selected entry of a disabled list is grey too.
    if (!isEnabled())
        return {palette().color(QPalette::Button), palette().color(QPalette::Disabled, QPalette::Text)};
    if (selected)
        return {ToQColor(kSelectedBackground), Qt::white};
    return {Qt::white, Qt::black};
}

bool CSymbolCombo::SplitEntry(const QString& text, QString* face, QString* character)
{
    // The first bar separates, so the bar itself can be the character: "Symbol||" gives the face
    // "Symbol" and the character "|". Without a bar the two outputs are left untouched.
    const int bar = text.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return false;
    *face = text.left(bar);
    *character = text.mid(bar + 1);
    return true;
}

void CSymbolCombo::DrawEntry(QPainter& painter, const QRect& rect, const QString& text, bool selected) const
{
    QString face, character;
    // Returns before the fill, so such an entry leaves the background as it was.
    if (!SplitEntry(text, &face, &character))
        return;
    const Colours colours = EntryColours(selected);
    painter.save();
    painter.fillRect(rect, colours.background);
    QFont font(face);
    // The point size is the item's height in pixels.
    font.setPointSize(std::max(1, rect.height()));
    painter.setFont(font);
    painter.setPen(colours.glyph);
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, character);
    painter.restore();
}

void CSymbolCombo::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The frame is drawn without text, so the raw entry does not show beneath the glyph.
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    DrawEntry(painter, field, currentText(), false);
}
