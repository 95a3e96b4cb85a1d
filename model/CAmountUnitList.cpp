#include "model/CAmountUnitList.h"

#include "model/CAmountInputWnd.h"

#include <QFocusEvent>
#include <QFont>

namespace {
constexpr int kFontPoints = 8;
const QString kFontFace = QStringLiteral("MS Sans Serif");
// Item i >= 1 stands for place value kItemCount - i + kPlaceShift.
constexpr int kPlaceShift = 3;
} // namespace

CAmountUnitList::CAmountUnitList(CAmountInputWnd* owner, QWidget* parent) : QListWidget(parent), m_pOwner(owner)
{
    setFont(QFont(kFontFace, kFontPoints));
    setFrameShape(QFrame::Box);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    addItems(Items());
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { ChooseSelected(); });
}

CAmountUnitList::~CAmountUnitList() = default;

QStringList CAmountUnitList::Items()
{
    return {"无", "十亿", "亿", "千万", "百万", "十万", "万", "千", "百"};
}

int CAmountUnitList::PlaceOfItem(int item)
{
    const int count = int(Items().size());
    if (item < 1 || item >= count)
        return kNoPlace;
    return count - item + kPlaceShift;
}

int CAmountUnitList::ItemOfPlace(int place)
{
    const int count = int(Items().size());
    const int item = count - place + kPlaceShift;
    return item >= 1 && item < count ? item : 0;
}

void CAmountUnitList::ChooseSelected()
{
    const int place = PlaceOfItem(currentRow());
    if (m_pOwner)
        m_pOwner->OnLimitChosen(place);
    hide();
}

void CAmountUnitList::focusOutEvent(QFocusEvent* event)
{
    QListWidget::focusOutEvent(event);
    hide();
}
