/*
 * The buddy's text holds the value itself: each step reads it back with GetValue, lets EditRules
 * compute the next value and writes that with ShowValue, so a number typed by hand is the start of
 * the next step. Beside it, m_nPos keeps a whole-number spin position that MoveToValue sets from a
 * value and OnDeltaPos moves. The arrow buttons and the buddy's Up and Down keys meet in
 * OnDeltaPos. Changed decimals, format or trimming show only when a text is next written.
 */
#include "controls/CMeasureSpinEdit.h"

#include "controls/EditRules.h"
#include "platform/Text.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace {
constexpr int kArrowWidth = 16;
constexpr int kArrowHeight = 21;
} // namespace

CMeasureSpinEdit::CMeasureSpinEdit(QWidget* parent)
    : QWidget(parent)
{
    m_pUp = new QToolButton(this);     // owned by this widget
    m_pUp->setArrowType(Qt::UpArrow);
    m_pDown = new QToolButton(this);
    m_pDown->setArrowType(Qt::DownArrow);
    for (QToolButton* arrow : {m_pUp, m_pDown}) {
        arrow->setAutoRepeat(true);
        // A click on an arrow leaves the keyboard focus where it was, so typing in the buddy can
        // go on.
        arrow->setFocusPolicy(Qt::NoFocus);
        connect(arrow, &QToolButton::released, this, &CMeasureSpinEdit::OnArrowReleased);
    }
    // A step on each press and each repeat while held, as the window
    // system's arrows do; the caret goes home when the button is let go.
    connect(m_pUp, &QToolButton::pressed, this, [this] { OnDeltaPos(1); });
    connect(m_pDown, &QToolButton::pressed, this, [this] { OnDeltaPos(-1); });
    SetRange(m_dMinimum, m_dMaximum, m_dStep);
}

CMeasureSpinEdit::~CMeasureSpinEdit() = default;

QAbstractButton* CMeasureSpinEdit::UpButton() const { return m_pUp; }
QAbstractButton* CMeasureSpinEdit::DownButton() const { return m_pDown; }

QSize CMeasureSpinEdit::sizeHint() const
{
    return QSize(kArrowWidth, kArrowHeight);
}

void CMeasureSpinEdit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The lower arrow takes the odd pixel: a height of 21 gives 10 and 11, leaving no gap.
    const int half = height() / 2;
    m_pUp->setGeometry(0, 0, width(), half);
    m_pDown->setGeometry(0, half, width(), height() - half);
}

void CMeasureSpinEdit::SetBuddy(QLineEdit* buddy)
{
    if (m_pBuddy)
        m_pBuddy->removeEventFilter(this);
    m_pBuddy = buddy;
    if (m_pBuddy)
        m_pBuddy->installEventFilter(this);   // the arrow keys
}

void CMeasureSpinEdit::SetValue(double value)
{
    // The text gets the value as passed, with no range applied here; only the position is clamped.
    ShowValue(value);
    MoveToValue(value);
}

double CMeasureSpinEdit::GetValue() const
{
    return m_pBuddy ? TextToDouble(m_pBuddy->text()) : 0.0;
}

void CMeasureSpinEdit::SetRange(double minimum, double maximum, double step)
{
    m_dMinimum = minimum;
    m_dMaximum = maximum;
    m_dStep = step;
    const std::optional<int> positions = EditRules::MeasureSpinPositions(minimum, maximum, step);
    // The new limits and step are already stored and count for the next step, while the position
    // and its range stay as they were.
    if (!positions)
        return;
    m_nSpinPositions = *positions;
    m_nPos = std::clamp(m_nPos, 0, m_nSpinPositions);
    if (m_pBuddy)
        MoveToValue(GetValue());
}

void CMeasureSpinEdit::SetDecimals(int decimals)
{
    m_nDecimals = decimals;
}

void CMeasureSpinEdit::SetFormat(const QString& format)
{
    m_strFormat = format;
}

void CMeasureSpinEdit::SetTrimZeros(bool trim)
{
    m_bTrimZeros = trim;
}

void CMeasureSpinEdit::ShowValue(double value)
{
    if (m_pBuddy)
        m_pBuddy->setText(
            EditRules::MeasureBuddyText(value, m_strFormat, m_nDecimals, m_bTrimZeros, m_cDecimalPoint));
}

void CMeasureSpinEdit::MoveToValue(double value)
{
    if (const std::optional<int> pos = EditRules::MeasureSpinPosition(value, m_dMinimum, m_dMaximum, m_nSpinPositions))
        m_nPos = std::clamp(*pos, 0, m_nSpinPositions);
}

// The position moves from its own last place, not from typed text: at position 5 with 40 typed,
// one step up gives position 6 while the text steps from 40.
void CMeasureSpinEdit::OnDeltaPos(int delta)
{
    if (m_pBuddy)
        ShowValue(EditRules::MeasureArrowValue(GetValue(), delta, m_dStep, m_dMinimum, m_dMaximum));
    m_nPos = std::clamp(m_nPos + delta, 0, m_nSpinPositions);
}

// setText leaves the caret at the end, which can scroll the first digits out of a narrow edit.
void CMeasureSpinEdit::OnArrowReleased()
{
    if (m_pBuddy)
        m_pBuddy->setCursorPosition(0);   // the start of the text in view
}

bool CMeasureSpinEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pBuddy && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            OnDeltaPos(key->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
