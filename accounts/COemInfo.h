#pragma once
// The partner's branding: zevirur.dat in the program folder (a profile file
// despite its extension), section OEM. Where the file is missing every text is
// empty and IsFound() is false; the defaults below stand only for keys missing
// from a file that exists.

#include <QString>

inline const QString kOemFileName = QStringLiteral("zevirur.dat");
inline const QString kOemSection = QStringLiteral("OEM");

// The maker's own names and support addresses.
inline const QString kDefaultCoPreFixName = QStringLiteral("Hollen");
inline const QString kDefaultCoShortName = QStringLiteral("HollenTarsel");
inline const QString kDefaultCoFullName = QStringLiteral("HollenTarsel软件有限公司");
inline const QString kDefaultProduFullName = QStringLiteral("HollenQuillam");
inline const QString kDefaultSupportTel = QStringLiteral("400-000-0000");
inline const QString kDefaultSupportMail = QStringLiteral("support@vellix.example");
inline const QString kDefaultSupportWWW = QStringLiteral("https://www.vellix.example");

class COemInfo {
public:
    // Texts are read as a buffer of 256 characters held them.
    static constexpr int kMaxTextChars = 255;

    // Reads the file.
    COemInfo();
    virtual ~COemInfo();

    // True when zevirur.dat exists.
    bool IsFound() const { return m_bFound; }
    // <program folder>/zevirur.dat
    static QString GetFilePath();

    QString CoPreFixName;
    QString CoShortName;
    QString CoFullName;
    QString ProduFullName;
    QString SupportTel;
    QString SupportMail;
    QString SupportWWW;

private:
    bool m_bFound = false;
};
