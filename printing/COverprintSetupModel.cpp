/*
 * Holds the values behind the overprint setup and loads them from the printer settings or the
 * built-in library. PrinterChosen comes first, because it sets m_strDriver and m_bLibrary, which
 * decide the section and file that the later reads use. Feed and text direction exist both
 * separately and packed into m_nOption, so methods that change one form update the other.
 */
#include "printing/COverprintSetupModel.h"

#include "core/Paths.h"
#include "core/PrinterSettings.h"
#include "platform/Profile.h"
#include "printing/PrinterSettingsFile.h"

#include <QFileInfo>

namespace {

// A number as the settings are read: what does not read as one is 0.
double Lenient(const QString& text)
{
    bool ok = false;
    // " 3.5 " gives 3.5, while "3mm" and an empty text give 0.
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

QString SettingsFile(bool library)
{
    return library ? DefaultPrinterIniPath() : PrinterIniPath();
}

QString ProgramPicture(const QString& name)
{
    // Only a bare file name passes: "sub/a.bmp" has the file name "a.bmp", differs and is refused.
    // The dot names pass that comparison and need their own test. Whether the file exists is not
    // checked.
    if (name.isEmpty() || QFileInfo(name).fileName() != name || name == "." || name == "..")
        return QString();
    return GetAppFolder() + QStringLiteral("/Image/") + name;
}

} // namespace

void COverprintSetupModel::ReadFeed(int feed)
{
    const QString file = SettingsFile(m_bLibrary);
    const bool sideways = feed == 1;
    const QString left = Profile::GetString(file, m_strDriver, sideways ? kKeyHorzLeftEdge : kKeyVertLeftEdge, QString());
    const QString top = Profile::GetString(file, m_strDriver, sideways ? kKeyHorzTopEdge : kKeyVertTopEdge, QString());
    m_strX = OffsetDisplayText(Lenient(left));
    m_strY = OffsetDisplayText(Lenient(top));
    const int box = Profile::GetInt(file, m_strDriver, kKeyBox, 0);
    // A value other than left or right counts as centred, so one of the three radios always
    // matches.
    m_nBox = box == kBoxLeft || box == kBoxRight ? box : kBoxCentred;
}

void COverprintSetupModel::PrinterChosen()
{
    m_strDriver = PrinterDriverName(m_strPrinterName);
    m_bLibrary = HasBuiltInPrinterParams(m_strDriver);
    ReadFeed(m_nFeed);
    // Reducing non-zero values to 1 keeps the sum below correct: an unreduced 2 with feed 0 would
    // give option 2, which means sideways feed.
    m_nFormfeed = Profile::GetInt(PrinterIniPath(), m_strDriver, QStringLiteral("Formfeed"), 0) != 0 ? 1 : 0;
    m_nOption = m_nFormfeed + 2 * m_nFeed;
    m_nFeedIndex = m_nFeed;
    // Cleared first, so that a printer outside the library does not keep the pictures of the
    // previous model.
    m_strUprightPicture.clear();
    m_strSidewaysPicture.clear();
    if (m_bLibrary) {
        const QString ini = DefaultPrinterIniPath();
        m_strUprightPicture = ProgramPicture(Profile::GetString(ini, m_strDriver, kKeyVertBmp, QString()));
        m_strSidewaysPicture = ProgramPicture(Profile::GetString(ini, m_strDriver, kKeyHorzBmp, QString()));
    }
}

void COverprintSetupModel::FeedClicked()
{
    ReadFeed(m_bLibrary ? m_nFeedIndex : m_nOption / 2);
    m_nFeed = m_nOption / 2;
    m_nFormfeed = m_nOption % 2;
}

void COverprintSetupModel::Overprint()
{
    // A library model offers the feed alone, so its text direction stays as PrinterChosen read it.
    // Otherwise option 3 splits into feed 1 and direction 1.
    if (m_bLibrary) {
        m_nFeed = m_nFeedIndex;
    } else {
        m_nFeed = m_nOption / 2;
        m_nFormfeed = m_nOption % 2;
    }
    m_bPrint = true;
}

void COverprintSetupModel::ApplyWizard(const QString& model, int feed, int formfeed, int box)
{
    m_nFeed = feed == 1 ? 1 : 0;
    m_nFormfeed = formfeed == 1 ? 1 : 0;
    m_nBox = box == kBoxLeft || box == kBoxRight ? box : kBoxCentred;
    double left = 0.0, top = 0.0;
    // The edges come from the wizard's model, while m_strDriver still names the chosen printer.
    GetBuiltInEdges(model, m_nFeed == 1, left, top);
    m_strX = OffsetDisplayText(left);
    m_strY = OffsetDisplayText(top);
    // Packed again so that UpdateData(false) checks the radio matching the wizard's answer.
    m_nOption = m_nFormfeed + 2 * m_nFeed;
}

void COverprintSetupModel::CalibrationStart(double& x, double& y) const
{
    // Starts from the stored settings and not from m_strX and m_strY, so edits in the fields do
    // not count.
    const QString file = SettingsFile(m_bLibrary);
    const bool sideways = m_nFeed == 1;
    x = Lenient(Profile::GetString(file, m_strDriver, sideways ? kKeyHorzLeftEdge : kKeyVertLeftEdge, QString()));
    y = Lenient(Profile::GetString(file, m_strDriver, sideways ? kKeyHorzTopEdge : kKeyVertTopEdge, QString()));
}

void COverprintSetupModel::ApplyCalibration(double x, double y)
{
    // The measured values are already distances to show, hence OffsetText and not
    // OffsetDisplayText as for stored offsets.
    m_strX = OffsetText(x);
    m_strY = OffsetText(y);
}
