#pragma once
// Reading the business partners (suppliers or customers) of a linked outside
// accounting database. Read only: nothing here writes to the outside
// database. Each reader gives the whole list or, when a statement fails or
// a table lacks a column, nothing but the reason, so that a caller's list
// is never left half replaced.

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The list kind: the supplier list or the customer list.
enum PartnerListKind : int {
    PARTNER_SUPPLIERS = 0,
    PARTNER_CUSTOMERS = 1,
};

struct PartnerRow {
    QString name;
    QString address;
    QString postcode;
    QString bank;
    QString account;
    QString contact;
    QString phone;
    QString fax;
};

struct PartnerLoad {
    bool ok = false;
    QList<PartnerRow> rows;
    QString error;  // why not ok
};

// By the link's outside system (SysName of UpLink.ini); any other system
// gives an empty list.
PartnerLoad LoadPartners(const QSqlDatabase& db, const QString& sysName, int kind);

// "Norvik、Dalmere": Suppliers or Customers.
PartnerLoad LoadNorvikPartners(const QSqlDatabase& db, int kind);
// "金蝶KIS专业版、K3": t_Supplier or t_Organization.
PartnerLoad LoadKisProPartners(const QSqlDatabase& db, int kind);
// "金蝶KIS标准版" (either kind): the names of GLObj after its first two rows,
// up to the first row of class 2, deleted rows left out; the address,
// postcode, contact, telephone and fax of the GLCust row with the same
// FObjID (and the same FClsID when GLCust has that column).
PartnerLoad LoadKisStandardPartners(const QSqlDatabase& db);
// The same from the Jet account file itself, read through libmdb: the MDB
// ODBC driver opens the file for the link but cannot run Qt's queries.
PartnerLoad LoadKisStandardPartnersFromFile(const QString& path);

// What the import reads for the link: the account file (accountFile, in the
// data folder of KisLink.ini) of a "金蝶KIS标准版" link, else the link's
// database through LoadPartners.
PartnerLoad LoadLinkedPartners(const QSqlDatabase& db, const QString& sysName, const QString& accountFile, int kind);
