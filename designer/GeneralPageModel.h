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

private:
    QStringList m_loadedTexts;
};
