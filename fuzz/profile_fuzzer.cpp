// Ini files: every section and key the file names read back through the
// profile calls, and one write that has to keep the rest of the file.

#include "FuzzSupport.h"
#include "platform/Profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::InputFile file(QStringLiteral("fuzz.ini"));
    const QString& path = file.Write(data, size);
    const QStringList sections = Profile::SectionNames(path);
    for (const QString& section : sections.mid(0, 4)) {
        const auto entries = Profile::SectionEntries(path, section);
        for (const auto& [key, value] : entries.mid(0, 4)) {
            Profile::GetString(path, section, key, QString(), 8);
            Profile::GetInt(path, section, key, -1);
            Profile::HasKey(path, section, key);
        }
    }
    const QString section = sections.isEmpty() ? QStringLiteral("Fuzz") : sections.constFirst();
    Profile::WriteString(path, section, QStringLiteral("Written"), QStringLiteral("值"));
    Profile::GetString(path, section, QStringLiteral("Written"));
    Profile::DeleteKey(path, section, QStringLiteral("Written"));
    return 0;
}
