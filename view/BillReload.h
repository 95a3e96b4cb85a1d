#pragma once
// The bill read again after a second copy of the program saved its template:
// what the user typed is kept by part name and put back into the reloaded
// parts, and so are the bill's printer and feed direction.

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class CChequeDoc;
class CDesignObject;
class CFormDoc;

struct BillValue {
    QString name;
    QString text;           // the part's text
    bool isDate = false;    // a date part: its date (null when blank) and
    QDate date;             // the year, month and day boxes as typed, which
    QStringList dateBoxes;  // are what prints
};

struct BillValues {
    // In part order; a later part of the same name replaces an earlier one.
    std::vector<BillValue> values;
    QString printerName;
    int feedDirection = 0;
};

// The typed values of the input parts (edit, drop-down, date, amount,
// payment password, spaced edit, check box); nothing of the other kinds.
BillValues CollectBillValues(const CFormDoc& form);

// Puts each value back into the part of that name as the part's kind now
// takes it, and tells changed of it so dependent parts follow. Parts that no
// longer exist are passed over; a date part whose value was no date keeps
// its own. Sets the printer and the feed direction back.
void RestoreBillValues(CFormDoc& form, const BillValues& values,
                       const std::function<void(CDesignObject* part, const QString& text)>& changed = {});

// Reads the open bill's file again without saving anything of this copy
// over it, then restores the typed values. False when the file could not be
// read (already told); the values then go into whatever is open.
bool ReloadBill(CChequeDoc& doc);
