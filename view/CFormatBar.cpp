/*
 * Builds a tool bar with a font box, a size box and a table-driven row of buttons, and turns each
 * click or choice into one signal carrying a command id. The bar changes no part itself: the
 * receiver of the signal does the work and reports the selection's font back through ShowBoxes.
 * That call sets the boxes without raising a command, so the two directions do not feed each
 * other. Both boxes start disabled and wait for the first such call.
 */
#include "view/CFormatBar.h"

#include "controls/CExtComboBox.h"
#include "controls/CFontNameCombo.h"
#include "view/CommandIds.h"

#include <QAction>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>

using namespace Cmd;

namespace {

constexpr int kImageWidth = 16;
constexpr int kImageHeight = 15;
const QColor kInk(7, 57, 130);

constexpr int kBold = ID_FORMAT_BOLD;
constexpr int kItalic = ID_FORMAT_ITALIC;
constexpr int kTextLeft = ID_FORMAT_TEXT_LEFT;
constexpr int kTextCentre = ID_FORMAT_TEXT_CENTER;
constexpr int kTextRight = ID_FORMAT_TEXT_RIGHT;

// One entry of the button table; the constructor turns it into an action or, for id 0, a
// separator.
struct ButtonSpec {
    int id;              // 0 a separator
    const char* prompt;  // UTF-8, the status line's text
    const char* tip;     // UTF-8, the tooltip
};

// After the two boxes, each with a separator behind it.
const ButtonSpec kButtons[] = {
    {kBold, "加粗", "加粗"},
    {kItalic, "倾斜", "倾斜"},
    {0, "", ""},
    {kTextLeft, "居左", "居左"},
    {kTextCentre, "居中", "居中"},
    {kTextRight, "居右", "居右"},
    {0, "", ""},
    {ID_ALIGN_LEFT, "左对齐", "左对齐"},
    {ID_ALIGN_RIGHT, "右对齐", "右对齐"},
    {ID_ALIGN_TOP, "上对齐", "上对齐"},
    {ID_ALIGN_BOTTOM, "下对齐", "下对齐"},
    {0, "", ""},
    {ID_SPACE_HORZ, "水平间距相同", "水平"},
    {ID_SPACE_VERT, "垂直间距相同", "垂直"},
    {0, "", ""},
    {ID_SAME_WIDTH, "相同宽度", "宽度"},
    {ID_SAME_HEIGHT, "相同高度", "高度"},
    {ID_SAME_SIZE, "相同宽度和高度", "相同宽度和高度"},
};

// Three lines of text set left, centred or right.
QIcon TextAlignIcon(int id)
{
    QPixmap pixmap(kImageWidth, kImageHeight);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(kInk);
    const int widths[] = {12, 8, 12, 6};
    for (int i = 0; i < 4; ++i) {
        const int w = widths[i];
        const int x = id == kTextLeft ? 2 : id == kTextRight ? 14 - w : (kImageWidth - w) / 2;
        p.drawLine(x, 3 + 3 * i, x + w - 1, 3 + 3 * i);
    }
    return QIcon(pixmap);
}

// A letter or a character of the button's name in a small square.
QIcon LetterIcon(int id, const QString& tip)
{
    QPixmap pixmap(kImageWidth, kImageHeight);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(kInk);
    p.setBrush(QColor(229, 243, 255));
    p.drawRect(0, 0, kImageWidth - 1, kImageHeight - 1);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    // The first character of the tip serves as the picture, so "宽度" shows "宽"; three commands
    // override it below.
    QString text = tip.left(1);
    if (id == kBold) {
        font.setBold(true);
        text = QStringLiteral("B");
    } else if (id == kItalic) {
        font.setItalic(true);
        text = QStringLiteral("I");
    } else if (id == ID_SAME_SIZE) {
        text = QStringLiteral("同");
    }
    p.setFont(font);
    p.drawText(QRect(0, 0, kImageWidth, kImageHeight), Qt::AlignCenter, text);
    return QIcon(pixmap);
}

} // namespace

const QStringList& CFormatBar::FontSizes()
{
    static const QStringList sizes = [] {
        QStringList list;
        for (int size : {5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 32, 36, 48, 72})
            list << QString::number(size);
        return list;
    }();
    return sizes;
}

int CFormatBar::FindSizeEntry(const QStringList& entries, const QString& text)
{
    const int n = int(entries.size());
    // Every entry begins with the empty text, so without this test an empty size would select the
    // second entry.
    if (text.isEmpty() || n == 0)
        return -1;
    for (int k = 1; k <= n; ++k) {
        // With the sizes of FontSizes, "7" stops at "7" before it reaches "72", "1" finds "10",
        // and "5" is found last, when k = n wraps to index 0.
        const int i = k % n;
        if (entries[i].startsWith(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

CFormatBar::CFormatBar(QWidget* parent)
    : CExtToolBar(kWindowText, parent),
      m_cboFontName(new CFontNameCombo(this)),
      m_cboFontSize(new CExtComboBox(this)),
      m_font(QStringLiteral("MS Sans Serif"), kSmallFontPoints)
{
    setObjectName(QStringLiteral("FormatBar"));
    setProperty("controlId", kControlId);
    setIconSize(QSize(kImageWidth, kImageHeight));

    // The box widths follow the small font's average character, so they scale with the font and
    // not with fixed pixels.
    const QFontMetrics metrics(m_font);
    const int charWidth = metrics.averageCharWidth();

    m_cboFontName->setObjectName(QStringLiteral("FontNameBox"));
    m_cboFontName->setProperty("controlId", kFontNameId);
    m_cboFontName->setFixedWidth(kFontNameChars * charWidth);
    m_cboFontName->setMaxVisibleItems(kFontNameLines);
    addWidget(m_cboFontName);
    addSeparator();

    m_cboFontSize->setObjectName(QStringLiteral("FontSizeBox"));
    m_cboFontSize->setProperty("controlId", kFontSizeId);
    m_cboFontSize->setFont(m_font);
    m_cboFontSize->setFixedWidth(kFontSizeChars * charWidth);
    m_cboFontSize->setMaxVisibleItems(kFontSizeLines);
    m_cboFontSize->addItems(FontSizes());
    // Filling an empty combo box selects its first entry; this takes that back, so that no size
    // appears chosen.
    m_cboFontSize->setCurrentIndex(-1);
    addWidget(m_cboFontSize);
    addSeparator();

    for (const ButtonSpec& b : kButtons) {
        if (b.id == 0) {
            addSeparator();
            continue;
        }
        const QString tip = QString::fromUtf8(b.tip);
        const bool textAlign = b.id == kTextLeft || b.id == kTextCentre || b.id == kTextRight;
        QAction* action = addAction(textAlign ? TextAlignIcon(b.id) : LetterIcon(b.id, tip), tip);
        // The id is stored in the action, where ActionOf and Commands find it again; the main
        // window reads it too, to keep the button's state.
        action->setData(b.id);
        action->setToolTip(tip);
        action->setStatusTip(QString::fromUtf8(b.prompt));
        const int id = b.id;
        connect(action, &QAction::triggered, this, [this, id]() { Q_EMIT CommandChosen(id); });
        m_buttons << action;
    }

    // The font-name box has settled its own list when its choice reaches us.
    connect(m_cboFontName, &QComboBox::activated, this, [this]() { Q_EMIT CommandChosen(kFontNameId); });
    connect(m_cboFontSize, &QComboBox::activated, this, [this]() { Q_EMIT CommandChosen(kFontSizeId); });

    // Disabled until parts that can be formatted are selected.
    m_cboFontName->setEnabled(false);
    m_cboFontSize->setEnabled(false);
}

CFormatBar::~CFormatBar() = default;

// Searches the buttons alone; the two boxes and the separators are not in m_buttons.
QAction* CFormatBar::ActionOf(int command) const
{
    for (QAction* action : m_buttons)
        if (action->data().toInt() == command)
            return action;
    return nullptr;
}

QList<int> CFormatBar::Commands() const
{
    QList<int> ids;
    for (const QAction* action : m_buttons)
        ids << action->data().toInt();
    return ids;
}

QString CFormatBar::SelectedFontName() const { return m_cboFontName->GetSelectedFontName(); }

QString CFormatBar::SelectedFontSize() const
{
    return m_cboFontSize->currentIndex() < 0 ? QString() : m_cboFontSize->currentText();
}

// A disabled box keeps the entry it showed, since its text is ignored. The bar's own commands hang
// on the activated signal, which comes from the user's choice; the blockers also keep the index
// change from other listeners.
void CFormatBar::ShowBoxes(bool nameEnabled, const QString& name, bool sizeEnabled, const QString& size)
{
    m_cboFontName->setEnabled(nameEnabled);
    if (nameEnabled) {
        if (name.isEmpty()) {
            const QSignalBlocker blocker(m_cboFontName);
            m_cboFontName->setCurrentIndex(-1);
        } else {
            m_cboFontName->SelectFontName(name);
        }
    }
    m_cboFontSize->setEnabled(sizeEnabled);
    if (sizeEnabled) {
        QStringList entries;
        for (int i = 0; i < m_cboFontSize->count(); ++i)
            entries << m_cboFontSize->itemText(i);
        const QSignalBlocker blocker(m_cboFontSize);
        m_cboFontSize->setCurrentIndex(FindSizeEntry(entries, size));
    }
}
