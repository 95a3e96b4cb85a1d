#pragma once
// What every general page of a property sheet has: the name, the TAB order
// and the position in centimetres as the user types them, and their checks
// in the order the page makes them (TAB order, name, measures). The kinds'
// page models derive from it and add their own values.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class GeneralPageModel {
public:
    // The texts as their edits hold them.
    QString nameText;
    QString tabText;
    // Left, top, width, height, then any further measure of the kind.
    QStringList measureTexts;

    bool nameLocked = false;        // a required cheque element keeps its name
    QStringList otherNames;         // the template's other parts
    bool tabRangeChecked = true;    // 0 to 1000

protected:
    GeneralPageModel() = default;
    // Fills the texts from the loaded values.
    void LoadTexts(const QString& name, int tabNumber, const QList<double>& measures);
    // The TAB-order and name checks; the message of the first that fails.
    std::optional<QString> CheckTabAndName(int* tabNumber, QString* name) const;
    // The measure check, reading the texts into the values on success. A
    // text left as it was loaded keeps the loaded value (the caller starts
    // the values at those), so an untouched position never moves.
    std::optional<QString> ReadAllMeasures(const QList<double*>& values) const;
    // Both checks, then the name (kept when locked), the TAB number and the
    // position into values; the values stay as they were when a check fails.
    template <class Values>
    std::optional<QString> ApplyGeneral(Values& values) const
    {
        int tab = 0;
        QString name;
        if (std::optional<QString> problem = CheckTabAndName(&tab, &name))
            return problem;
        double left = values.left, top = values.top, width = values.width, height = values.height;
        if (std::optional<QString> problem = ReadAllMeasures({&left, &top, &width, &height}))
            return problem;
        if (!nameLocked)
            values.name = name;
        values.tabNumber = tab;
        values.left = left;
        values.top = top;
        values.width = width;
        values.height = height;
        return std::nullopt;
    }

private:
    QStringList m_loadedTexts;
};
