#pragma once
// The payment code client of JR devices, driven through the program's own
// serial driver. Keeps the COM port and the three operators (signatory,
// assessor, accreditor) in JRMachine.JRM [JRPM]; their passwords are stored
// protected.

#include "devices/PayCodeRecords.h"

#include <QDate>
#include <QString>

class CJrPwdDevice {
public:
    static constexpr int kMaxOperator = 16;

    // Reads the settings.
    CJrPwdDevice();

    QString CalcPayCode(const QString& account, const QDate& date, const QString& billNumber, double amount,
                        int businessType);
    QString GetErrorText() const { return m_strError; }

    void LoadSettings();
    // false when a value could not be stored.
    bool SaveSettings();

    int m_nComPort = 1;
    bool m_bIsUseMach = false;
    bool m_bIsAssessor = false;
    bool m_bIsAccredit = false;
    JrOperator m_signatory;
    JrOperator m_assessor;
    JrOperator m_accreditor;

private:
    // The limits and the operators; false with the error text set.
    bool CheckInput(const QString& account, const QString& billNumber, double amount);
    // Runs the driver; the code, or empty with the driver's message and advice.
    QString CallDriver(const QString& operators, const QString& request);
    QString m_strError;
};
