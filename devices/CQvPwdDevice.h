#pragma once
// The payment code client of QV devices, driven through the payment-code
// device library Zentap (libZentap.so in the program folder, loaded by its
// full path for each computation and unloaded after it). Keeps the COM port
// and the 20 accounts with their device passwords in JRMachine.JRM [QVPM];
// the passwords are stored protected.

#include <QDate>
#include <QString>

inline const QString kZentapLibrary = QStringLiteral("libZentap.so");

class CQvPwdDevice {
public:
    static constexpr int kAccountEntries = 20;

    // Reads the COM port.
    CQvPwdDevice();

    QString CalcPayCode(const QString& account, const QDate& date, const QString& billNumber, double amount,
                        int businessType);
    QString GetErrorText() const { return m_strError; }

    void LoadComPort();
    int SaveComPort();
    // Entry 1 to 20 into m_strAccount and m_strPassword.
    void LoadAccount(int entry);
    int SaveAccount(const QString& account, const QString& password, int entry);
    // The password stored for the account (both compared as 32 characters
    // padded on the left with '0'), blanks trimmed; empty when none is.
    QString FindAccountPwd(const QString& account) const;

    static QString LibraryPath();

    int m_nComPort = 1;
    QString m_strAccount;
    QString m_strPassword;

private:
    QString m_strError;
};
