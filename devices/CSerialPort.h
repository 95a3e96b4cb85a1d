#pragma once
// One COM port of the built-in driver, opened for one exchange: 9600 baud,
// 8 data bits, no parity, one stop bit. It writes a request as one frame and
// reads the reply frame byte by byte, each byte waited for at most about 3 s.
// Failures are the driver's three-character codes.

#include <QByteArray>

#include <memory>

class QSerialPort;

class CSerialPort {
public:
    static constexpr int kBaudRate = 9600;
    static constexpr int kQueueSize = 4096;
    static constexpr int kPolls = 100;         // a byte wait gives up after kPolls + 1 intervals
    static constexpr int kPollIntervalMs = 30;
    static constexpr int kMaxPayload = 128;

    CSerialPort();
    virtual ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Opens COM<comPort> (see platform/ComPorts.h) and sets it up; false when
    // it cannot be opened or refuses the settings.
    bool Open(int comPort);
    void Close();
    bool IsOpen() const;

    // At most count bytes of those queued; 0 on an error.
    virtual int Read(char* buffer, int count);
    // The bytes written, or -1 on an error.
    virtual int Write(const char* buffer, int count);
    // One byte: 1, -1 when the read delivered another count, -2 on a time-out.
    int ReadByteWait(char& byte);

    // packet: sequence, command, 16-bit length, payload; the checksum is
    // added here. False with "812" or "813" in code.
    bool SendFrame(const QByteArray& packet, QByteArray& code);
    // The reply's header, payload and checksum decoded into reply; false with
    // "811", "812", "814", "815" or "816" in code.
    bool ReceiveFrame(QByteArray& reply, QByteArray& code);
    // Opens the port, sends packet, reads the reply and closes the port.
    // False with the code in output ("800" for an empty packet, "801" when
    // the port cannot be opened).
    bool Transact(int comPort, const QByteArray& packet, QByteArray& reply, QByteArray& output);

protected:
    // The bytes queued for reading, and one wait of at most an interval that
    // ends early when a byte arrives.
    virtual int Queued();
    virtual void WaitInterval();

private:
    std::unique_ptr<QSerialPort> m_port;
};
