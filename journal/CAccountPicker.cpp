/*
 * Presents the chosen account on a combo box face and drops down a CAccountTree in place of the
 * combo's own list. The tree holds the chosen item while the picker keeps a copy of its ID, name
 * and book type, and TakeChoice updates both sides together. A user's choice arrives through
 * OnTreeChoice, which emits accountChosen(); SelectAccount and refills change the choice without a
 * signal. Init has to run first, because it sets the kind mask that later refills reuse.
 */
#include "journal/CAccountPicker.h"

#include "journal/AccountImages.h"
#include "journal/AccountTreeModel.h"
#include "journal/CAccountManageDlg.h"
#include "journal/CAccountTree.h"
#include "platform/Messages.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace {
constexpr int kTreeHeight = 200;
// Leaves room for the picture, which ends at 4 + 16 = 20, plus a gap of 10 pixels.
constexpr int kTextIndent = 30;
constexpr int kImageLeft = 4;
constexpr int kImageSize = 16;
const QColor kFaceTextColour(0, 0, 255);
} // namespace

// The tree is a top-level pop-up without a Qt parent, so the unique_ptr is its only owner.
CAccountPicker::CAccountPicker(QWidget* parent) : CAccountChooser(parent), m_tree(std::make_unique<CAccountTree>(this))
{
    setObjectName(QStringLiteral("accountPicker"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(22);
}

// Defined here because the unique_ptr needs the full CAccountTree type, which the header only
// declares.
CAccountPicker::~CAccountPicker() = default;

void CAccountPicker::Init(int kindMask)
{
    m_nKindMask = kindMask;
    Fill();
}

void CAccountPicker::Refill() { Fill(); }

void CAccountPicker::Fill()
{
    const std::optional<QString> error = m_tree->Fill(this, m_nKindMask);
    // The old items are gone after a refill, so the copied ID and name are dropped with them. An
    // owner that wants the former account back must call SelectAccount again.
    TakeChoice(nullptr);
    if (error)
        ShowMessage(*error, QString(), MB_OK, this);
}

void CAccountPicker::TakeChoice(QTreeWidgetItem* item)
{
    m_tree->SetChosenItem(item);
    if (item) {
        m_nAccountId = CAccountTree::AccountIdOf(item);
        m_strAccountName = item->text(0);
        // The book type comes from the caption of the parent group, so it depends on
        // BookTypeOfGroup knowing the captions used in the tree.
        m_nBookType = BookTypeOfGroup(item->parent() ? item->parent()->text(0) : QString());
    } else {
        // The book type is not reset here; an ID of 0 is what marks the absence of a choice.
        m_nAccountId = 0;
        m_strAccountName.clear();
    }
    update();
}

// An account that is not in the tree clears any earlier choice and returns false.
bool CAccountPicker::SelectAccount(int bookType, int accountId)
{
    QTreeWidgetItem* item = m_tree->FindAccount(bookType, accountId);
    TakeChoice(item);
    if (!item)
        return false;
    m_nAccountId = accountId;
    m_nBookType = bookType;
    return true;
}

QString CAccountPicker::FaceText() const
{
    const QTreeWidgetItem* item = m_tree->ChosenItem();
    if (!item)
        return QStringLiteral("请选择一个账户");
    if (!m_bShowGroup || !item->parent())
        return m_strAccountName;
    return QStringLiteral("%1(%2)").arg(m_strAccountName, item->parent()->text(0));
}

void CAccountPicker::OnTreeChoice(QTreeWidgetItem* item)
{
    TakeChoice(item);
    setFocus();
    Q_EMIT accountChosen();
}

void CAccountPicker::ToggleTree()
{
    if (m_tree->isVisible()) {
        m_tree->hide();
        return;
    }
    if (!m_tree->m_bHasAccounts) {
        OfferNewAccount();
        return;
    }
    // The tree is a window of its own, so its position is in screen coordinates. A face 22 pixels
    // high puts its top edge at 23, one pixel below the face.
    m_tree->setGeometry(QRect(mapToGlobal(QPoint(0, height() + 1)), QSize(width(), kTreeHeight)));
    QTreeWidgetItem* start = m_tree->ChosenItem();
    // Without a choice the highlight starts on the first account of the first group that has any:
    // with an empty first group and two accounts in the second, it is the first of those two. This
    // only highlights; nothing is chosen yet.
    for (int i = 0; !start && i < m_tree->topLevelItemCount(); ++i) {
        if (m_tree->topLevelItem(i)->childCount() > 0)
            start = m_tree->topLevelItem(i)->child(0);
    }
    if (start)
        m_tree->setCurrentItem(start);
    m_tree->show();
    m_tree->setFocus();
}

void CAccountPicker::OfferNewAccount()
{
    if (ShowMessage(QStringLiteral("当前没有可用的账户。\n是否需要创建账户?"), QStringLiteral("提示"),
                    MB_YESNO | MB_ICONWARNING, this) != IDYES)
        return;
    // Opens the management with the new-account editor already up, then reads the tree again, even
    // if nothing was created.
    OpenAccountManagement(this, true);
    Refill();
}

void CAccountPicker::showPopup() { ToggleTree(); }

void CAccountPicker::hidePopup() { m_tree->hide(); }

void CAccountPicker::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        ToggleTree();
    event->accept();
}

void CAccountPicker::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        ToggleTree();
    event->accept();
}

void CAccountPicker::keyPressEvent(QKeyEvent* event)
{
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_F4:
    case Qt::Key_Space:
    case Qt::Key_Down:
        ToggleTree();
        return;
    // Up opens the tree only with Alt; alone it is swallowed, so it does not reach the parent.
    case Qt::Key_Up:
        if (alt)
            ToggleTree();
        return;
    default:
        // The combo's own keys would move through a list the picker does not have.
        QWidget::keyPressEvent(event);
    }
}

// Left to the parent, so scrolling a form over the picker cannot change the account.
void CAccountPicker::wheelEvent(QWheelEvent* event) { event->ignore(); }

void CAccountPicker::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Text and icon are emptied so that the style draws just the frame and arrow; the face is
    // painted by hand below.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    painter.fillRect(field, Qt::white);
    painter.setPen(kFaceTextColour);
    const QTreeWidgetItem* item = m_tree->ChosenItem();
    if (!item) {
        painter.drawText(field, Qt::AlignCenter | Qt::TextSingleLine, FaceText());
        return;
    }
    const int groupImage = m_nBookType == kCashBook ? kImageCashGroup : kImageBankGroup;
    // Centres the picture vertically: at a height of 22 its top is (22 - 16) / 2 = 3.
    AccountImageIcon(groupImage).paint(&painter, QRect(field.left() + kImageLeft, (height() - kImageSize) / 2, kImageSize, kImageSize));
    painter.drawText(field.adjusted(kTextIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FaceText());
}

void RegisterAccountPicker()
{
    SetAccountChooserMaker([](QWidget* parent) -> CAccountChooser* { return new CAccountPicker(parent); });
}

// An empty maker takes the registered one's place.
void UnregisterAccountPicker() { SetAccountChooserMaker({}); }
