#pragma once
// A payment-password device on a pseudo-terminal: a thread at the master side
// reads request frames (STX, hexadecimal packet, ETX) and answers them, while
// the code under test opens the slave (PortName) as its serial port. It keeps
// its own slave descriptor open, so that a port closed and opened again by the
// code under test loses nothing.
//
// Answers by command: '1' the identity (device number and chip serial), 'Q'
// the account password check against the accounts given (any account when
// none is given), 'd'/'e' the operator checks (status 0), '8' the payment code
// computed from the request (PayCodeFor gives the same for a test to compare),
// every other command status 0 with no data. A scripted answer replaces the
// next one: a device status, a frame fault, silence or raw bytes.
//
// The frame code here is the simulator's own, written from the wire format,
// so that it checks the code under test instead of repeating it.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class DeviceSimulator {
public:
    // How the answers are laid out: Zentap (QV) devices answer the payment
    // code with 8 code bytes; the built-in driver's (JR) devices with 00 01 and
    // the 8 code bytes.
    enum class Kind { Zentap, Driver };

    enum class Fault {
        None,
        Status,          // the device status `status`, no data
        WrongChecksum,   // the checksum's last byte changed
        ShortReply,      // the frame stops after its header and two payload characters
        Silence,         // no answer at all
        StrayBeforeStx,  // three stray bytes before STX
        EtxInPayload,    // an ETX in place of a payload character
        BadCommand,      // the reply command 'X'
        NoiseBeforeEtx,  // two bytes between the checksum and ETX
        LowerCaseHex,    // the frame in lower-case hexadecimal
        Length,          // the length field says `length` (a correct checksum over what is sent)
        Raw,             // `raw` as it stands
    };
    struct Answer {
        Fault fault = Fault::None;
        int status = 0;
        int length = 0;
        QByteArray raw;
    };

    // A request as it arrived.
    struct Request {
        QByteArray wire;     // STX .. ETX
        QByteArray packet;   // decoded: sequence, command, length, payload, checksum
        bool checksumOk = false;
        char Command() const { return packet.size() > 1 ? packet[1] : 0; }
        int Sequence() const { return packet.isEmpty() ? -1 : quint8(packet[0]); }
        QByteArray Payload() const { return packet.mid(4, qMax(0, int(packet.size()) - 6)); }
    };

    // The line settings of the slave as the code under test left them (a
    // pseudo-terminal always keeps 8 data bits and no parity).
    struct LineSettings {
        int baudRate = 0;
        int dataBits = 0;
        char parity = 'N';   // 'N', 'E' or 'O'
        int stopBits = 1;
    };

    explicit DeviceSimulator(Kind kind = Kind::Zentap);
    ~DeviceSimulator();
    DeviceSimulator(const DeviceSimulator&) = delete;
    DeviceSimulator& operator=(const DeviceSimulator&) = delete;

    // False where no pseudo-terminal can be opened (tests skip then).
    bool IsOpen() const { return m_master >= 0 && m_slave >= 0; }
    // The slave's path, to be opened as the serial port.
    QString PortName() const { return m_slavePath; }

    // Scripted answers, one per request, in order; then the normal answers.
    void Script(const QList<Answer>& answers);
    void ScriptStatus(int status, int times = 1);
    void ScriptFault(Fault fault, int times = 1);
    // The account check 'Q' knows these accounts (32 characters) and passwords
    // (6 characters); a wrong password gives 0xA1, an unknown account 0x26.
    void AddAccount(const QByteArray& account32, const QByteArray& password6);
    // The identity's answer: the device number (5 bytes) and chip serial (4 bytes).
    void SetIdentity(const QByteArray& number5, const QByteArray& chip4);

    // The requests received so far; WaitForRequests waits until there are at
    // least `count` of them (false after timeoutMs).
    QList<Request> Requests() const;
    bool WaitForRequests(int count, int timeoutMs = 5000) const;
    LineSettings Settings() const;

    // The device's payment code for the 48-byte payload of command '8', as the
    // 16 upper-case hexadecimal characters of its 8 code bytes.
    static QByteArray PayCodeFor(const QByteArray& payload48);
    // The payload of command '8' from its fields (account 32 characters,
    // business type character, date "yyyyMMdd", bill number 8, amount 16).
    static QByteArray PayCodePayload(const QByteArray& account32, char businessType, const QByteArray& date8,
                                     const QByteArray& bill8, const QByteArray& amount16);
    // The frame protocol written out: the checksum and the wire bytes of a packet
    // (sequence, command, length, payload) with its checksum added.
    static quint16 Checksum(const QByteArray& bytes);
    static QByteArray Frame(const QByteArray& packetWithoutChecksum, bool lowerCase = false);
    static QByteArray Packet(quint8 sequence, char command, const QByteArray& payload);

private:
    void Run();
    void Handle(const QByteArray& wire);
    QByteArray AnswerFor(const Request& request, const Answer& answer) const;
    void Send(const QByteArray& bytes);

    Kind m_kind;
    int m_master = -1;
    int m_slave = -1;
    int m_wake[2] = {-1, -1};
    QString m_slavePath;
    std::thread m_thread;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::deque<Answer> m_script;
    QList<Request> m_requests;
    QMap<QByteArray, QByteArray> m_accounts;
    QByteArray m_number = QByteArray::fromHex("1122334455");
    QByteArray m_chip = QByteArray::fromHex("A1B2C3D4");
};
