#pragma once
// Account sets: one folder each under 帐套 in the program folder, described by
// the set's ZTInfo.ini (one section named after the set). Nothing is cached:
// every list and description is read from the folders and files when asked.

#include <QString>
#include <QStringList>

inline const QString kAccountSetInfoFile = QStringLiteral("ZTInfo.ini");
// Description file of earlier versions, in the system folder.
inline const QString kLegacyAccountSetInfoFile = QStringLiteral("ZhangTaoInfo.ini");
inline const QString kRecycleFolderName = QStringLiteral("帐套回收站");
inline const QString kUnknownAccountSetName = QStringLiteral("未知账套");

// The description record of one account set.
struct CAccountSetFields {
    QString Name;
    QString Address;
    QString Associator;
    QString Builder;
    QString Buildtime;
    QString Fax;
    QString Postcode;
    QString Telephone;
    QString Email;
    QString Unitname;
};

class CAccountSetInfo {
public:
    virtual ~CAccountSetInfo() = default;

    // The set folders under 帐套 in file-system order, without the recycle folder.
    void ListAccountSets(QStringList& names) const;
    // True when a listed set has this name, Latin letters compared without case.
    bool AccountSetExists(const QString& name) const;
    // The set's ZTInfo.ini.
    QString GetInfoPath(const QString& name) const;
    // The set's folder: <program folder>/帐套/<name>.
    static QString GetAccountSetFolder(const QString& name);

    // Writes the ten description keys into the section Name of the set's
    // ZTInfo.ini, creating the set folder when the set does not exist yet.
    // False for an empty or unsafe name, or when the file cannot be written.
    bool WriteInfo(const CAccountSetFields& fields);
    // Reads the description (ZhangTaoInfo.ini of the system folder when the
    // set has no ZTInfo.ini); an empty Name reads as "未知账套". False for an empty name.
    bool ReadInfo(const QString& name, CAccountSetFields& fields) const;

    // Asks, then moves the set folder into 帐套/帐套回收站: 1 moved, 0 declined,
    // -1 empty or unsafe name ("账套信息错误"), -2 the move failed ("移动到回收站失败"
    // shown; the set is still there, so the caller keeps it listed).
    int DeleteAccountSet(const QString& name);

    CAccountSetFields m_fields;
};

// A name that stays inside the 帐套 folder as one folder name: not empty, no
// path separators, no control characters, not "." or "..", no leading or
// trailing dots or blanks, not the recycle folder. The reason when not, else empty.
QString AccountSetNameProblem(const QString& name);

// The text with the Latin letters a to z as A to Z, everything else as it stands.
QString FoldLatinCase(const QString& text);

// Compares names as user and account-set names are compared: Latin letters A
// to Z without case, everything else exactly.
bool SameNameIgnoringLatinCase(const QString& a, const QString& b);
