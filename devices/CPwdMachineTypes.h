#pragma once
// The payment-password device types ("NO", "JR", "ZSX", "QV"), the device
// models an installation offers (Vellix.DLL [PwdMachine] MachCount,
// Mach%dType, Mach%dText: installation data, never written here), the type in
// use (CurrType) and the zero-amount switch of JRMachine.JRM. Every call reads
// the files anew.

#include <QList>
#include <QString>
#include <QStringList>

struct PwdMachineEntry {
    int number = 0;   // 1 to MachCount
    QString type;     // as the settings file spells it
    QString text;     // shown in the device combo box
};

inline const QString kPwdTypeNone = QStringLiteral("NO");
inline const QString kPwdTypeJr = QStringLiteral("JR");
inline const QString kPwdTypeZsx = QStringLiteral("ZSX");
inline const QString kPwdTypeQv = QStringLiteral("QV");

class CPwdMachineTypes {
public:
    CPwdMachineTypes();

    // Fills the list from Vellix.DLL: 0, or -1 after a configuration error
    // (shown in a message box; the list then holds the entries before it).
    int LoadMachineList(QList<PwdMachineEntry>& list) const;

    // CurrType, or "NO" when the stored value is none of the four codes.
    QString GetCurrType() const;
    // 0 after writing CurrType, -1 (nothing written) for an unknown code.
    int SetCurrType(const QString& code) const;
    // 0 for "NO", else FindMachine of the type in use.
    int GetCurrMachine() const;
    // The number of the first model of the code (upper-cased); 0 for "NO";
    // -1 for an unknown code, a configuration error or no such model.
    int FindMachine(const QString& code) const;
    // The type code of model `number`; "NO" for 0, a configuration error or no such model.
    QString GetMachineType(int number) const;
    bool IsKnownType(const QString& code) const;

    // JRMachine.JRM [02CreatePwd] Is0CheatePwd.
    bool SetZeroAmountPwd(int flag) const;
    bool GetZeroAmountPwd() const;

private:
    QStringList m_types;
};
