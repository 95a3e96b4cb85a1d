#pragma once
// One transaction of the built-in driver: one command on its own opening of
// the port, with the trace block written around it when the trace is on.

#include "devices/CSerialPort.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>

class CCIDrvSession {
public:
    explicit CCIDrvSession(int comPort);
    ~CCIDrvSession();

    // The process-wide sequence counter: each command takes its value and increments it.
    static void SetSequence(uint8_t sequence);
    static uint8_t GetSequence();

    // Each runs one command and gives 1, or 0 with an answer code in output
    // (a non-zero device status as three upper-case hexadecimal digits).
    int ReadId(QByteArray& output);
    int Verify(const QByteArray& payload, QByteArray& output);
    int VerifyLong(const QByteArray& payload, QByteArray& output);
    int CalcCode(const QByteArray& payload, QByteArray& output);
    // The last reply: header, payload (status byte first) and checksum.
    const QByteArray& Reply() const { return m_reply; }
    // The answer data after the status byte.
    QByteArray Answer() const;

    // The trace block: the transaction line and the data line ("数据：无" or
    // the payment code's fields), then the outcome.
    void TraceBegin(const QString& transaction, const QString& data);
    void TraceEnd(bool ok, const QByteArray& output);

private:
    int Command(char command, const QByteArray& payload, QByteArray& output);

    QDateTime m_start;
    int m_comPort;
    QString m_trace;
    CSerialPort m_serial;
    QByteArray m_reply;
};
