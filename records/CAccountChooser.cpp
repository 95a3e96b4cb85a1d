/*
 * Holds one maker function for the whole program; an empty one yields nullptr instead of being
 * called.
 */
#include "records/CAccountChooser.h"

namespace {
AccountChooserMaker& Maker()
{
    static AccountChooserMaker maker;
    return maker;
}
} // namespace

void SetAccountChooserMaker(AccountChooserMaker maker) { Maker() = std::move(maker); }

CAccountChooser* MakeAccountChooser(QWidget* parent) { return Maker() ? Maker()(parent) : nullptr; }
