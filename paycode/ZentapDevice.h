#pragma once
// The library's state and commands: one serial port kept open from
// SetComPort to CloseComPort, the sequence counter, the request and reply
// buffers and the status of the last reply. The exports drive one instance
// for the whole process; tests build their own.

#include "paycode/ZentapFrame.h"

#include <QByteArray>
#include <QSerialPort>

#include <cstdint>
#include <memory>

namespace zentap {

class ZentapDevice {
public:
    explicit ZentapDevice(int byteWaitMs = kByteWaitMs);
    ~ZentapDevice();
    ZentapDevice(const ZentapDevice&) = delete;
    ZentapDevice& operator=(const ZentapDevice&) = delete;

    int SetComPort(int port, int baudRate, int parity, int byteSize, int stopBits);
    int ReadIDSN(char* answer);
    int GenKeyNSK(const char* account, char* answer);
    int DownAK(const char* data);
    int DeleteAccu(const char* account);
    int AddSIG(const char* data, char* answer);
    int UnlockMach(const char* data);
    int LaunchMach(const char* data);
    int OnLineCalPayCode(const char* request, char* answer);
    int VerifyPasswordOnline(const char* accountAndPassword);
    int EndCommunication();
    int CloseComPort();
    int GetErrorMessage(char* message) const;

    uint8_t Status() const { return m_status; }
    bool IsOpen() const { return m_open; }

private:
    // Builds the packet of `command` from `count` payload bytes packed from
    // `text` (or from `payload`), sends it and reads the reply, `attempts`
    // times at most; writes the answer when `answer` is given.
    int Command(char command, const uint8_t* payload, int count, char* answer, int attempts = 1,
                bool notConnectedStatus = false);
    int TextCommand(char command, const char* text, int count, char* answer);
    int AccountCommand(char command, const char* account, char* answer);
    bool ZentapSendFrame(int payloadLength);
    bool ZentapReadFrame();

    int m_byteWaitMs;
    std::unique_ptr<QSerialPort> m_port;
    bool m_open = false;
    bool m_openFailed = false;
    uint8_t m_sequence = 0;
    uint8_t m_request[kBufferSize] = {};
    uint8_t m_reply[kBufferSize] = {};
    uint8_t m_status = 0;
};

// The line settings of SetComPort's arguments: parity 1 even, 2 odd, else
// none; stop bits 1 one, 2 two, else one and a half.
QSerialPort::Parity ZentapParity(int parity);
QSerialPort::StopBits ZentapStopBits(int stopBits);

// The text of a status, in GB18030 with no more than 28 bytes.
QByteArray ZentapStatusText(uint8_t status);

} // namespace zentap
