/*
 * Turns loaded values into editable texts and, when the sheet is to close, checks the texts and
 * reads them back as numbers. LoadTexts has to come first, since it also keeps the copy of the
 * measure texts by which ReadAllMeasures tells typed measures from untouched ones.
 */
#include "designer/GeneralPageModel.h"

#include "designer/SheetChecks.h"

void GeneralPageModel::LoadTexts(const QString& name, int tabNumber, const QList<double>& measures)
{
    nameText = name;
    tabText = QString::number(tabNumber);
    measureTexts.clear();
    for (double value : measures)
        measureTexts.append(MeasureText(value));
    m_loadedTexts = measureTexts;
}

// The two outputs are written only when both checks pass.
std::optional<QString> GeneralPageModel::CheckTabAndName(int* tabNumber, QString* name) const
{
    QString message;
    const std::optional<int> tab = ReadTabNumber(tabText, tabRangeChecked, &message);
    if (!tab)
        return message;
    if (std::optional<QString> problem = NameProblem(nameText, otherNames))
        return problem;
    *tabNumber = *tab;
    *name = nameText.trimmed();
    return std::nullopt;
}

std::optional<QString> GeneralPageModel::ReadAllMeasures(const QList<double*>& values) const
{
    // The numbers are collected first and written after every text has been read, so one bad
    // measure leaves all targets unchanged.
    QList<double> read;
    for (const QString& text : measureTexts) {
        const std::optional<double> value = ReadMeasure(text);
        if (!value)
            return BadMeasureMessage();
        read.append(*value);
    }
    for (int i = 0; i < read.size() && i < values.size(); ++i) {
        if (measureTexts[i] != m_loadedTexts.value(i))
            *values[i] = read[i];
    }
    return std::nullopt;
}
