/*
 * Checks and works out what a new bill or cheque template needs: a free name, a size in
 * centimetres, the list of models, and the cheque layout with its rectangles. NewBillPage::Apply
 * joins the name and measure checks and stores its values only when all pass. The cheque's file
 * name and rectangles are derived from its flags on each call, so they follow a changed flag at
 * once.
 */
#include "designer/NewTemplateModels.h"

#include "core/FileTree.h"
#include "core/NumberText.h"
#include "core/Paths.h"
#include "platform/Messages.h"
#include "view/CTemplateTree.h"

#include <QRegularExpression>

namespace NewTemplate {

namespace {
const QString kFullStop = QStringLiteral(".");
const QString kCentimetre = QStringLiteral("厘米");
const QString kDefaultNamePattern = QStringLiteral("票据%1");

// The rectangles of the title label and the password field on a layout with
// a stub (template units); without a stub they lie kStubWidth further left.
constexpr CRect kTitleWithStub{652, 20, 1400, 85};
constexpr CRect kPasswordWithStub{1807, 380, 2115, 517};

CRect ForStub(const CRect& withStub, bool stub)
{
    // Both vertical edges move by the same amount, so the size is kept: the title runs from 652 to
    // 1400 with a stub and stays 748 wide without one.
    const int shift = stub ? 0 : kStubWidth;
    return CRect(withStub.left - shift, withStub.top, withStub.right - shift, withStub.bottom);
}

// The number at the start of a text, as the C library's text-to-double reads
// it: leading blanks, a sign, digits, one point, digits; anything after is
// ignored and no number at all reads as 0.
double LeadingNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?\\d*(?:\\.\\d*)?)"));
    const QString digits = number.match(text).captured(1);
    bool ok = false;
    const double value = digits.toDouble(&ok);
    return ok ? value : 0.0;
}
} // namespace

bool TemplateNameExists(const QString& name)
{
    const QString fileName = name + kTemplateSuffix;
    const QString set = GetAccountSetPath();
    // Bills and cheques share one set of names: a name found in either folder is taken for both.
    return FindFileInTree(set + QLatin1Char('/') + kBillFolderName, fileName) ||
           FindFileInTree(set + QLatin1Char('/') + kChequeFolderName, fileName);
}

QString NameError(const QString& name)
{
    // Besides the full stop, a separator would put the file into another folder.
    if (name.contains(kFullStop) || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return kMsgIllegalName;
    if (name.isEmpty())
        return kMsgEmptyName;
    // The file search comes last, so it only sees names that are not empty and hold no separator
    // or full stop.
    if (TemplateNameExists(name))
        return kMsgExistingName;
    return QString();
}

bool CheckName(const QString& name)
{
    // NameError only returns the message; this wrapper also shows it, so callers that display
    // errors themselves use NameError directly.
    const QString error = NameError(name);
    if (error.isEmpty())
        return true;
    ShowMessage(error, kCaption, MB_ICONERROR);
    return false;
}

QString DefaultName()
{
    // Counting starts at 0 and gaps are filled: with "票据0" and "票据2" present the result is "票据1".
    // When all kMaxDefaultNames names are taken, the result is empty.
    for (int n = 0; n < kMaxDefaultNames; ++n) {
        const QString name = kDefaultNamePattern.arg(n);
        if (!TemplateNameExists(name))
            return name;
    }
    return QString();
}

std::optional<double> ParseCentimetres(const QString& text)
{
    QString number = text;
    // The text is cut where the unit begins, so "21.5厘米" leaves "21.5" and anything behind the
    // unit is ignored. A text without the unit is read whole.
    if (const qsizetype at = number.indexOf(kCentimetre); at >= 0)
        number.truncate(at);
    if (!IsNumericText(number))
        return std::nullopt;
    return LeadingNumber(number);
}

QStringList ModelList(const CTemplateTree* tree)
{
    // The entry for no model comes first, so a template's position here is one more than in
    // TemplateTexts. A null tree gives just this entry.
    QStringList list{kNoModel};
    if (tree)
        list += tree->TemplateTexts();
    return list;
}

std::optional<NewBillPage::Refusal> NewBillPage::Apply(const QString& name, const QString& widthText,
                                                       const QString& heightText)
{
    // The flag tells the caller which input was refused: true for the name, false for the
    // measures.
    if (const QString error = NameError(name); !error.isEmpty())
        return Refusal{error, true};
    const std::optional<double> width = ParseCentimetres(widthText);
    const std::optional<double> height = ParseCentimetres(heightText);
    if (!width || !height)
        return Refusal{kMsgBadMeasure, false};
    m_strName = name;
    m_dWidth = *width;
    m_dHeight = *height;
    return std::nullopt;
}

QStringList NewChequeChoice::CurrencyItems()
{
    return {QStringLiteral("人民币￥"), QStringLiteral("美元$"), QStringLiteral("欧元€")};
}

void NewChequeChoice::SetNewStyle(bool on)
{
    m_bNewStyle = on;
    // Choosing the new style drops the password field; going back to the old style does not bring
    // it back.
    if (on)
        m_bPassword = false;
}

QString NewChequeChoice::LayoutFileName() const { return ChequeLayoutFileName(m_bNewStyle, m_bStub); }

CRect NewChequeChoice::TitleRect() const { return ForStub(kTitleWithStub, m_bStub); }

CRect NewChequeChoice::PasswordRect() const { return ForStub(kPasswordWithStub, m_bStub); }

QString ChequeLayoutFileName(bool newStyle, bool stub)
{
    if (newStyle)
        return stub ? QStringLiteral("Newcheque.def") : QStringLiteral("NewchequeNoStub.def");
    return stub ? QStringLiteral("cheque.def") : QStringLiteral("chequeNoStub.def");
}

} // namespace NewTemplate
