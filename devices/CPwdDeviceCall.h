#pragma once
// The payment code client of ZSX devices, driven through the outside device
// kit zfmmonline (libzfmmonline.so in the program folder, loaded by its full
// path for each computation and unloaded after it).

#include <QDate>
#include <QString>

inline const QString kZfmmonlineLibrary = QStringLiteral("libzfmmonline.so");

class CPwdDeviceCall {
public:
    // Reads the COM port (JRMachine.JRM [ZSXPM] ComNum, 1 by default).
    CPwdDeviceCall();

    // The 16-character code, or empty with the reason in GetErrorText.
    QString CalcPayCode(const QString& account, const QDate& date, const QString& billNumber, double amount,
                        int businessType);
    QString GetErrorText() const { return m_strError; }

    void LoadComPort();
    int SaveComPort();
    int m_nComPort = 1;

    // Where the kit is looked for.
    static QString LibraryPath();

private:
    QString m_strError;
};
