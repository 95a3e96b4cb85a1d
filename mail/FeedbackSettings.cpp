/*
 * Loads the server, mailbox and sender of feedback mail from the registry, with a built-in default
 * for each.
 */
#include "mail/FeedbackSettings.h"

#include "platform/Registry.h"

namespace {
QString Setting(const QSettings& settings, const QString& key, const QString& def)
{
    // A missing key reads as an empty string, so it gets the default just as a value of blanks
    // does.
    const QString value = settings.value(key).toString().trimmed();
    return value.isEmpty() ? def : value;
}
} // namespace

FeedbackSettings FeedbackSettings::Load()
{
    const auto registry = OpenRegistry();
    FeedbackSettings settings;
    settings.server = Setting(*registry, kServerSetting, kDefaultServer);
    settings.mailbox = Setting(*registry, kMailboxSetting, kDefaultMailbox);
    settings.sender = Setting(*registry, kSenderSetting, kDefaultSender);
    return settings;
}
