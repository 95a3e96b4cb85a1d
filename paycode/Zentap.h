#ifndef ZENTAP_H
#define ZENTAP_H
/*
 * libZentap: drives one payment-code device on a serial port. Every device
 * command is one function; the library keeps one open port, one sequence
 * counter and the status of the last reply for the whole process, so one
 * caller at a time owns the port from SetComPort to CloseComPort.
 *
 * Results are 1 on success and 0 on failure. After a failure GetErrorMessage
 * gives the text of the status.
 *
 * Request data is text of hexadecimal characters, two per payload byte; each
 * function reads exactly as many characters as its command's payload needs
 * (see the table below) and fails, without sending anything, when the text
 * is shorter or missing (the status is then 169, "数据包长度不正确(已用)").
 * Answers are written as upper-case hexadecimal text with a terminating zero:
 * the caller's output buffer must hold ZENTAP_ANSWER_TEXT_SIZE bytes.
 *
 * Texts that the library returns (GetErrorMessage) are GB18030, at most
 * ZENTAP_MESSAGE_SIZE bytes with the terminating zero.
 *
 * Port numbers: 2, 3 and 4 open COM2, COM3 and COM4, any other number COM1.
 * COM<n> is the device named by the environment variable VELLIX_COM<n>, else
 * /dev/ttyS<n-1>.
 */

#ifdef __cplusplus
extern "C" {
#endif

#if defined(ZENTAP_BUILDING_LIBRARY)
#define ZENTAP_API __attribute__((visibility("default")))
#else
#define ZENTAP_API
#endif

/* Output buffers: an answer of at most 249 bytes as text, and a status text. */
enum { ZENTAP_ANSWER_TEXT_SIZE = 2 * 249 + 1, ZENTAP_MESSAGE_SIZE = 29 };

/* Characters each request text must hold. */
enum {
    ZENTAP_DOWNAK_CHARS = 66,
    ZENTAP_ADDSIG_CHARS = 224,
    ZENTAP_UNLOCK_CHARS = 16,
    ZENTAP_LAUNCH_CHARS = 16,
    ZENTAP_PAYCODE_CHARS = 96,
    ZENTAP_VERIFY_CHARS = 38
};

/* Opens and sets up the port: parity 1 even, 2 odd, else none; stop bits 1
   one, 2 two, else one and a half (one where the system has no such setting).
   Returns 1 at once while the port is open (the settings stay as they were),
   and 0 at once after a failed open, until the library is loaded again. */
ZENTAP_API int SetComPort(int port, int baudRate, int parity, int byteSize, int stopBits);
/* Device number and chip serial number; tried up to three times. */
ZENTAP_API int ReadIDSN(char* answer);
/* Account (padded on the left with '0' to 32 characters, or its first 32). */
ZENTAP_API int GenKeyNSK(const char* account, char* answer);
ZENTAP_API int DownAK(const char* data);
ZENTAP_API int DeleteAccu(const char* account);
ZENTAP_API int AddSIG(const char* data, char* answer);
ZENTAP_API int UnlockMach(const char* data);
ZENTAP_API int LaunchMach(const char* data);
/* 96 characters in, the payment code's answer out. */
ZENTAP_API int OnLineCalPayCode(const char* request, char* answer);
/* 38 characters: the account in 32 and the password in 6. Sets status 72
   ("串口未连接") when the port is not open. */
ZENTAP_API int VerifyPasswordOnline(const char* accountAndPassword);
ZENTAP_API int EndCommunication(void);
/* Always 1. */
ZENTAP_API int CloseComPort(void);
/* Copies the text of the current status; the result carries no information. */
ZENTAP_API int GetErrorMessage(char* message);

/* The exports' types, for callers that load the library by name. */
typedef int (*ZentapSetComPortFn)(int, int, int, int, int);
typedef int (*ZentapAnswerFn)(char*);                    /* ReadIDSN, GetErrorMessage */
typedef int (*ZentapInAnswerFn)(const char*, char*);     /* GenKeyNSK, AddSIG, OnLineCalPayCode */
typedef int (*ZentapInFn)(const char*);                  /* DownAK, DeleteAccu, UnlockMach, LaunchMach, VerifyPasswordOnline */
typedef int (*ZentapVoidFn)(void);                       /* EndCommunication, CloseComPort */

#ifdef __cplusplus
}
#endif

#endif
