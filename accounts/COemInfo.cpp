#include "accounts/COemInfo.h"

#include "core/Paths.h"
#include "platform/Profile.h"

COemInfo::COemInfo()
{
    const QString file = GetFilePath();
    if (!FileExists(file))
        return;
    m_bFound = true;
    const auto read = [&](const char* key, const QString& def) {
        return Profile::GetString(file, kOemSection, QLatin1String(key), def, kMaxTextChars);
    };
    CoPreFixName = read("CoPreFixName", kDefaultCoPreFixName);
    CoShortName = read("CoShortName", kDefaultCoShortName);
    CoFullName = read("CoFullName", kDefaultCoFullName);
    ProduFullName = read("ProduFullName", kDefaultProduFullName);
    SupportMail = read("SupportMail", kDefaultSupportMail);
    SupportTel = read("SupportTel", kDefaultSupportTel);
    SupportWWW = read("SupportWWW", kDefaultSupportWWW);
}

COemInfo::~COemInfo() = default;

QString COemInfo::GetFilePath() { return GetAppFolder() + '/' + kOemFileName; }
