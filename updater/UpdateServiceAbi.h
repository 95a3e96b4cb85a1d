#pragma once
// The binary interface between the update library and the patch library:
// plain structures of function pointers, each operation taking its object
// first. Texts are UTF-16, zero-terminated.

#include <cstdint>

extern "C" {

struct TkvCallBack;
// The progress callback the service drives during a download; every
// operation returns nonzero.
struct TkvCallBackTable {
    int (*SetRange)(TkvCallBack* self, int n);
    int (*Step)(TkvCallBack* self, int n);
    int (*SetFileName)(TkvCallBack* self, const char16_t* name);
};
struct TkvCallBack {
    const TkvCallBackTable* table;
};

struct IUpdateService;
struct IUpdateServiceTable {
    void (*SetCallBack)(IUpdateService* self, TkvCallBack* callback);
    // Fills forced (0 or 1) and the description and detail address (cut to
    // their buffers' sizes in characters, terminator included).
    int (*Check)(IUpdateService* self, const char16_t* product, const char16_t* revision, std::uint8_t* forced,
                 char16_t* description, int descriptionSize, char16_t* detailAddress, int detailAddressSize);
    int (*Download)(IUpdateService* self);
    void (*Cancel)(IUpdateService* self);
};
struct IUpdateService {
    const IUpdateServiceTable* table;
};

// The patch library's one export.
typedef IUpdateService* (*GetInterfaceProc)();
}

// Results of Check.
constexpr int kCheckNoAnswer = 1;
constexpr int kCheckNewest = 2;
constexpr int kCheckAvailable = 3;
constexpr int kCheckTooManyUsers = 4;
// Results of Download; any other value is ignored.
constexpr int kDownloadFailed = 1;
constexpr int kDownloadDone = 2;
