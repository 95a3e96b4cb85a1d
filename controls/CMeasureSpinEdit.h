#pragma once
// A pair of spin arrows that drives its buddy edit as a length in
// centimetres: the buddy shows the value and the unit ("2.5 厘米"), the
// arrows (and the Up and Down keys in the buddy) add or take one step,
// kept within the range. The arrows keep a spin position from 0 to the
// number of steps in the range, as the window system's spin control does.

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QLineEdit;
class QToolButton;

class CMeasureSpinEdit : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDefaultSpinPositions = 100;
    static constexpr int kShortestForm = -1;   // decimals of "%g"

    explicit CMeasureSpinEdit(QWidget* parent = nullptr);
    ~CMeasureSpinEdit() override;

    // The edit the arrows drive; without one, the operations on the text do
    // nothing.
    void SetBuddy(QLineEdit* buddy);
    QLineEdit* GetBuddy() const { return m_pBuddy; }

    // Writes the value into the buddy and moves the spin position to it.
    void SetValue(double value);
    // The buddy's text read as a number (it stops at the unit); 0 without a
    // buddy.
    double GetValue() const;
    // A step of 0 stores the values without applying them to the arrows.
    void SetRange(double minimum, double maximum, double step);
    void SetDecimals(int decimals);
    // A printf format for the value (one double); a null or empty text, or
    // a format that is not one for a single double, shows the value text.
    void SetFormat(const QString& format);
    // Trailing zeros of the decimals, then a trailing point, are taken off
    // the shown value (on by default).
    void SetTrimZeros(bool trim);

    int GetPos() const { return m_nPos; }
    // The spin range is 0 .. SpinPositions().
    int SpinPositions() const { return m_nSpinPositions; }

    // One arrow: delta 1 up, -1 down.
    void OnDeltaPos(int delta);

    QAbstractButton* UpButton() const;
    QAbstractButton* DownButton() const;

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowValue(double value);
    void MoveToValue(double value);
    void OnArrowReleased();

    double m_dMinimum = 0.0;
    double m_dMaximum = 100.0;
    double m_dStep = 1.0;
    int m_nSpinPositions = kDefaultSpinPositions;
    int m_nDecimals = kShortestForm;
    QString m_strFormat;
    bool m_bTrimZeros = true;
    QChar m_cDecimalPoint = QLatin1Char('.');   // the number texts are C-locale texts

    int m_nPos = 0;
    QPointer<QLineEdit> m_pBuddy;
    QToolButton* m_pUp = nullptr;     // children
    QToolButton* m_pDown = nullptr;
};
