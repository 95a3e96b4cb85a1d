#pragma once
// The in-place window of an edit part: a one-line edit where the user types
// the raw value, with a text window over it that shows the formatted value
// (amount in words, percent, decimals, zero padding, thousands separators,
// currency sign, prefix and suffix). Clicking or focusing the edit hides the
// text window, so the user always edits the raw value; leaving it formats
// the value again, checks a cheque's amount against the template's reminder
// and tells the bill view that the part changed.
//
// The part copies its settings into the window whenever it repositions it;
// the window stores nothing in the template file.

#include "platform/Geometry.h"

#include <QLineEdit>
#include <QString>
#include <QStringList>

class CTextStatic;
class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QResizeEvent;
class QShowEvent;

class CAmountGridEdit : public QLineEdit {
    Q_OBJECT
public:
    // Control id of the text window.
    static constexpr int kTextWindowId = 5000;
    // A text that stands for a symbol of this face.
    static inline const QString kSymbolText = QStringLiteral("U");
    static inline const QString kSymbolFace = QStringLiteral("Wingdings 2");
    // The name of a cheque's amount field, checked against the amount reminder.
    static inline const QString kChequeAmountName = QStringLiteral("金额");

    explicit CAmountGridEdit(QWidget* parent = nullptr);
    ~CAmountGridEdit() override;

    // The font of the edit and of the text window (heights in pixels). The
    // edit takes its font when it is next shown; the text window at once.
    void SetEditFont(const LOGFONT& font);
    const LOGFONT& EditFont() const { return m_lfFont; }
    // Gives the text window the edit's font, shrunk until the text fits when
    // m_bFitFont is set.
    void FitTextFont();

    // The raw value (the edit's text).
    QString RawText() const { return text(); }
    // The shown value (the text window's text).
    QString ShownText() const;
    // Shows text in the text window: a lone "U" in the symbol face, any other
    // text in the edit's font (fitted).
    void ShowFormatted(const QString& text);

    // What leaving the edit shows for a raw value (apostrophes already turned
    // into ’): the number steps, the sign word, suffix and prefix.
    QString FormatValue(const QString& raw) const;
    // What leaving the edit does: formats, reminds, shows and notifies.
    void FinishEditing();

    CTextStatic* TextWindow() const { return m_wndText; }

    // Settings, copied in by the part.
    bool m_bAmountWords = true;
    bool m_bFitFont = false;
    bool m_bNumeric = true;
    bool m_bThousands = false;
    bool m_bReadOnly = false;
    bool m_bAutoPercent = false;
    bool m_bZeroFill = false;
    unsigned m_nDecimals = 0;
    unsigned m_nSuffix = 0;
    unsigned m_nPrefix = 0;
    QString m_strCurrency;
    QString m_strPartName;
    int m_nCapitalStyle = 0;
    int m_nVAlign = 1;
    const QStringList m_saSuffixes;
    const QStringList m_saPrefixes;

    // The suffix and prefix lists, by index; index 0 is none.
    static QStringList Suffixes();
    static QStringList Prefixes();

    // The words of an amount by capital style: English for the English
    // styles, Chinese capitals otherwise; the sign is not written.
    static QString AmountWords(double value, int capitalStyle);
    // True when a numeric field would keep text on getting the focus.
    static bool IsNumericInput(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The cheque amount reminder of the open template, when it applies.
    void CheckAmountReminder(const QString& text) const;
    void NotifyChanged(const QString& raw);

    CTextStatic* m_wndText;   // child, deleted with the edit
    LOGFONT m_lfFont;
    // A hidden edit takes its Qt font when shown: templates read many parts
    // whose windows are never shown, and a widget's font change is costly.
    bool m_bWidgetFontPending = false;
};
