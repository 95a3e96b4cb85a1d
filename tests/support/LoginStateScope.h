#pragma once
// Keeps the program's login state (user, rights, account set, start mode,
// whether a calling copy started it)
// for one test and puts it back afterwards, whatever the test set.

#include "core/CAppState.h"

class LoginStateScope {
public:
    LoginStateScope()
        : m_rights(AppState().m_nRights), m_user(AppState().m_strUserName), m_set(AppState().m_strAccountSet),
          m_mode(AppState().m_nViewMode), m_startedByCaller(AppState().m_bStartedByCaller)
    {
    }
    ~LoginStateScope()
    {
        AppState().m_nRights = m_rights;
        AppState().m_strUserName = m_user;
        AppState().m_strAccountSet = m_set;
        AppState().m_nViewMode = m_mode;
        AppState().m_bStartedByCaller = m_startedByCaller;
    }
    LoginStateScope(const LoginStateScope&) = delete;
    LoginStateScope& operator=(const LoginStateScope&) = delete;

private:
    std::int16_t m_rights;
    QString m_user;
    QString m_set;
    int m_mode;
    bool m_startedByCaller;
};
