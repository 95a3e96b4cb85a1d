#pragma once
// Who is logged in, with which rights, in which account set and view mode.
// The application object is this state; the shared helpers below the
// application read it through AppState() without knowing the application.

#include <QString>

#include <cstdint>

class CAppState {
public:
    CAppState();
    ~CAppState();
    CAppState(const CAppState&) = delete;
    CAppState& operator=(const CAppState&) = delete;

    std::int16_t m_nRights = 0;
    QString m_strUserName;
    QString m_strAccountSet;
    int m_nViewMode = -1;  // -1 not yet set, 0 template design, 1 fill and print
    bool m_bStartedByCaller = false;
};

// The program's state: the application object once it exists.
CAppState& AppState();
