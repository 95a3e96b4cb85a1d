// The exports: one device for the whole process, made fresh whenever the
// library is loaded.
#include "paycode/Zentap.h"
#include "paycode/ZentapDevice.h"

namespace {
// Built on the first call. The port, sequence counter and status persist between exports because
// all of them reach this same object; nothing here locks it, so calls must not overlap.
zentap::ZentapDevice& Device()
{
    static zentap::ZentapDevice device;
    return device;
}
} // namespace

int SetComPort(int port, int baudRate, int parity, int byteSize, int stopBits)
{
    return Device().SetComPort(port, baudRate, parity, byteSize, stopBits);
}
int ReadIDSN(char* answer) { return Device().ReadIDSN(answer); }
int GenKeyNSK(const char* account, char* answer) { return Device().GenKeyNSK(account, answer); }
int DownAK(const char* data) { return Device().DownAK(data); }
int DeleteAccu(const char* account) { return Device().DeleteAccu(account); }
int AddSIG(const char* data, char* answer) { return Device().AddSIG(data, answer); }
int UnlockMach(const char* data) { return Device().UnlockMach(data); }
int LaunchMach(const char* data) { return Device().LaunchMach(data); }
int OnLineCalPayCode(const char* request, char* answer) { return Device().OnLineCalPayCode(request, answer); }
int VerifyPasswordOnline(const char* accountAndPassword) { return Device().VerifyPasswordOnline(accountAndPassword); }
// Sends a command to the device and leaves the port open; CloseComPort releases the port without
// sending anything.
int EndCommunication(void) { return Device().EndCommunication(); }
int CloseComPort(void) { return Device().CloseComPort(); }
// Gives 1 even for a null buffer, where the device copies nothing and its own result of 0 is
// dropped.
int GetErrorMessage(char* message)
{
    Device().GetErrorMessage(message);
    return 1;
}
