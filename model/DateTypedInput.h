#pragma once
// What a date part's boxes read as they stand, which is what prints: each
// shown number as the part's numeral format writes it or in plain figures,
// the groups the part's style does not show taken from the held date (the
// day held to the month's last).

#include <QDate>

#include <optional>

class CDesignDate;

// Nothing when a shown box holds anything else or the numbers make no date.
std::optional<QDate> TypedDate(const CDesignDate& part);
// Every box the part's style shows is empty.
bool DateBoxesEmpty(const CDesignDate& part);
