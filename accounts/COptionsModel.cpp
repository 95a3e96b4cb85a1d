#include "accounts/COptionsModel.h"

#include "core/Paths.h"
#include "core/Periods.h"
#include "platform/Profile.h"

namespace {
const QString kJiZhangSection = QStringLiteral("JiZhang");
const QString kIsJiZhangKey = QStringLiteral("IsJiZhang");
const QString kPopJiZhangWndKey = QStringLiteral("PopJiZhangWnd");
const QString kJieSuanHaoKey = QStringLiteral("JieSuanHao");
const QString kRuleSection = QStringLiteral("AskWriteHistroy");
const QString kRuleKey = QStringLiteral("Rule");

constexpr int kDefaultIsJiZhang = 0;
constexpr int kDefaultPopJiZhangWnd = 1;
constexpr int kDefaultJieSuanHao = 1;
constexpr int kDefaultRule = COptionsModel::kRuleAsk;
constexpr int kMonthEnd = 0;
} // namespace

COptionsModel::COptionsModel()
    : m_strFile(GetAccountSetPath() + '/' + kAccountSetSettingsFile)
{
    m_nIsJiZhang = Profile::GetInt(m_strFile, kJiZhangSection, kIsJiZhangKey, kDefaultIsJiZhang);
    m_nPopJiZhangWnd = Profile::GetInt(m_strFile, kJiZhangSection, kPopJiZhangWndKey, kDefaultPopJiZhangWnd);
    m_nJieSuanHao = Profile::GetInt(m_strFile, kJiZhangSection, kJieSuanHaoKey, kDefaultJieSuanHao);
    m_nRule = Profile::GetInt(m_strFile, kRuleSection, kRuleKey, kDefaultRule);
    m_nPeriodEntry = PeriodEntry(Profile::GetInt(m_strFile, kPeriodSection, kPeriodClosingDayKey, kMonthEnd));
}

QStringList COptionsModel::PeriodEntries()
{
    QStringList entries{QStringLiteral("月末结账")};
    for (int day = kFirstClosingDay; day <= kLastClosingDay; ++day)
        entries.append(QStringLiteral("每月%1日").arg(day));
    return entries;
}

int COptionsModel::PeriodEntry(int period2)
{
    if (period2 == kMonthEnd)
        return kMonthEndEntry;
    // Entry 1 is the first closing day.
    const qint64 entry = qint64(period2) - (kFirstClosingDay - 1);
    return entry >= 0 && entry < kEntryCount ? int(entry) : kNoEntry;
}

bool COptionsModel::Save() const
{
    if (!Profile::WriteInt(m_strFile, kJiZhangSection, kIsJiZhangKey, m_nIsJiZhang)
        || !Profile::WriteInt(m_strFile, kJiZhangSection, kPopJiZhangWndKey, m_nPopJiZhangWnd)
        || !Profile::WriteInt(m_strFile, kJiZhangSection, kJieSuanHaoKey, m_nJieSuanHao))
        return false;
    if (m_nRule >= kRuleAsk && m_nRule <= kRuleDoNotAdd && !Profile::WriteInt(m_strFile, kRuleSection, kRuleKey, m_nRule))
        return false;
    if (m_nPeriodEntry == kNoEntry)
        return true;
    const int first = m_nPeriodEntry == kMonthEndEntry ? kMonthEnd : m_nPeriodEntry + kFirstClosingDay;
    const int closing = m_nPeriodEntry == kMonthEndEntry ? kMonthEnd : m_nPeriodEntry + kFirstClosingDay - 1;
    return Profile::WriteInt(m_strFile, kPeriodSection, kPeriodFirstDayKey, first)
           && Profile::WriteInt(m_strFile, kPeriodSection, kPeriodClosingDayKey, closing);
}
