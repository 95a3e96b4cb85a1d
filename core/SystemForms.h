#pragma once
// Forms the whole system shares, kept in one place: how a void bill's row
// looks, how a payment password is shown, how the account set stores a time.

#include "platform/Geometry.h"

#include <QString>

inline constexpr COLORREF kVoidBillColor = RGB(248, 240, 148);
inline const QString kPasswordMask = QStringLiteral("******");
inline const QString kDatabaseTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
