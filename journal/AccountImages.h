#pragma once
// The five 16 x 16 account pictures shared by the account picker and the
// account list: an account, the bank and statement groups, the cash group, a
// red dot (not enabled) and a green dot (enabled). See AccountImage.

#include <QIcon>

QIcon AccountImageIcon(int image);
