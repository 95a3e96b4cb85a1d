/*
 * Steps through the wizard's pages and turns the two typed texts into a result. Back and Next go
 * through GoTo, except that Next on the last page calls Finish. Both GoTo and Finish use
 * CheckResultPage, and a returned string means that the step did not happen.
 */
#include "printing/CalibrationWizard.h"

#include "printing/DialogFields.h"
#include "printing/PrinterSettingsFile.h"

const QString CCalibrationWizardModel::kNextText = QStringLiteral("下一步");
const QString CCalibrationWizardModel::kFinishText = QStringLiteral("完成");

namespace {

// Six significant digits without trailing zeros: 18.50 shows as "18.5".
QString ShownValue(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

CCalibrationWizardModel::CCalibrationWizardModel(double x, double y)
    : m_strX(ShownValue(x + kNominalOffset)), m_strY(ShownValue(y + kNominalOffset))
{
}

QString CCalibrationWizardModel::NextText() const
{
    return m_page == kPageCount - 1 ? kFinishText : kNextText;
}

std::optional<QString> CCalibrationWizardModel::CheckResultPage(Result* values) const
{
    const struct {
        const QString* text;
        const char* name;
        double* target;
    } fields[] = {{&m_strX, "水平方向( X )", &values->x}, {&m_strY, "垂直方向( Y )", &values->y}};
    // X is checked before Y and the first bad field ends the check. X may already be stored when Y
    // fails, so callers drop the values on an error.
    for (const auto& f : fields) {
        const FieldCheck check = CheckNumberField(*f.text);
        if (!check.ok())
            return QStringLiteral("%1：%2").arg(QString::fromUtf8(f.name), check.message);
        *f.target = *check.value;
    }
    return std::nullopt;
}

std::optional<QString> CCalibrationWizardModel::GoTo(int page)
{
    // A page out of range is ignored without a message.
    if (page < 0 || page >= kPageCount)
        return std::nullopt;
    // Going back is checked too, but the numbers are discarded here; Finish parses the texts
    // again.
    if (m_page == kResultPage) {
        Result values{};
        if (std::optional<QString> error = CheckResultPage(&values))
            return error;
    }
    m_page = page;
    return std::nullopt;
}

std::optional<QString> CCalibrationWizardModel::Back()
{
    return m_page > 0 ? GoTo(m_page - 1) : std::nullopt;
}

std::optional<QString> CCalibrationWizardModel::Next()
{
    if (m_page == kPageCount - 1)
        return Finish();
    return GoTo(m_page + 1);
}

std::optional<QString> CCalibrationWizardModel::Finish()
{
    Result values{};
    if (std::optional<QString> error = CheckResultPage(&values))
        return error;
    // Reached when both fields are good, so a failed attempt leaves m_result as it was.
    m_result = values;
    return std::nullopt;
}
