/*
 * Translates between device type codes and the numbered models of the settings file. Both
 * directions, FindMachine and GetMachineType, read the whole list through LoadMachineList and
 * search it. A faulty entry therefore shows its message box on each such lookup, while "NO" and
 * number 0 are answered without reading the list.
 */
#include "devices/CPwdMachineTypes.h"

#include "devices/DeviceSettings.h"
#include "platform/Messages.h"
#include "platform/Profile.h"

namespace {
const QString kPrompt = QStringLiteral("提示");
const QString kBadType = QStringLiteral("密码器类型配置出错。");
const QString kBadText = QStringLiteral("密码器名称配置出错。");
const QString kCurrTypeKey = QStringLiteral("CurrType");
} // namespace

CPwdMachineTypes::CPwdMachineTypes() : m_types{kPwdTypeNone, kPwdTypeJr, kPwdTypeZsx, kPwdTypeQv} {}

// Case does not matter here: "jr" is accepted as "JR", though callers that hand the code on keep
// its original spelling.
bool CPwdMachineTypes::IsKnownType(const QString& code) const { return m_types.contains(code.toUpper()); }

int CPwdMachineTypes::LoadMachineList(QList<PwdMachineEntry>& list) const
{
    const QString file = PwdSettingsPath();
    // With MachCount 2 the loop reads Mach1Type, Mach1Text, Mach2Type and Mach2Text. A missing
    // count reads as 0, which is no error and adds nothing.
    const int count = Profile::GetInt(file, kPwdMachineSection, QStringLiteral("MachCount"), 0);
    for (int i = 1; i <= count; ++i) {
        const QString type = Profile::GetString(file, kPwdMachineSection, QStringLiteral("Mach%1Type").arg(i),
                                                QString(), kDeviceValueChars);
        // A missing key reads as an empty type and is refused too, so a gap at entry 2 also keeps
        // entry 3 from being read.
        if (!IsKnownType(type)) {
            ShowMessage(kBadType, kPrompt);
            return -1;
        }
        const QString text = Profile::GetString(file, kPwdMachineSection, QStringLiteral("Mach%1Text").arg(i),
                                                QString(), kDeviceValueChars);
        if (text.isEmpty()) {
            ShowMessage(kBadText, kPrompt);
            return -1;
        }
        list.append(PwdMachineEntry{i, type, text});
    }
    return 0;
}

QString CPwdMachineTypes::GetCurrType() const
{
    const QString type =
        Profile::GetString(PwdSettingsPath(), kPwdMachineSection, kCurrTypeKey, kPwdTypeNone, kDeviceValueChars);
    return IsKnownType(type) ? type : kPwdTypeNone;
}

int CPwdMachineTypes::SetCurrType(const QString& code) const
{
    // Checked before writing, so that no code is stored which GetCurrType would turn down.
    if (!IsKnownType(code))
        return -1;
    return Profile::WriteString(PwdSettingsPath(), kPwdMachineSection, kCurrTypeKey, code) ? 0 : -1;
}

int CPwdMachineTypes::GetCurrMachine() const
{
    const QString type = GetCurrType();
    if (type.toUpper() == kPwdTypeNone)
        return 0;
    return FindMachine(type);
}

int CPwdMachineTypes::FindMachine(const QString& code) const
{
    const QString upper = code.toUpper();
    if (upper == kPwdTypeNone)
        return 0;
    if (!IsKnownType(upper))
        return -1;
    QList<PwdMachineEntry> list;
    if (LoadMachineList(list) != 0)
        return -1;
    // The lowest number wins when models share a type: with 1 = ZSX, 2 = JR and 3 = JR, looking
    // for "JR" gives 2.
    for (const PwdMachineEntry& entry : list)
        if (entry.type == upper)
            return entry.number;
    return -1;
}

QString CPwdMachineTypes::GetMachineType(int number) const
{
    if (number == 0)
        return kPwdTypeNone;
    QList<PwdMachineEntry> list;
    if (LoadMachineList(list) != 0)
        return kPwdTypeNone;
    for (const PwdMachineEntry& entry : list)
        if (entry.number == number)
            return entry.type;
    return kPwdTypeNone;
}

bool CPwdMachineTypes::SetZeroAmountPwd(int flag) const
{
    // Exactly 1 switches it on; any other flag, such as 2 or -1, is stored as "0".
    return Profile::WriteString(DeviceSettingsPath(), kZeroAmountSection, kZeroAmountKey,
                                flag == 1 ? QStringLiteral("1") : QStringLiteral("0"));
}

bool CPwdMachineTypes::GetZeroAmountPwd() const
{
    // A missing key reads as 0, so the switch is off by default.
    return ReadDeviceInt(kZeroAmountSection, kZeroAmountKey, 0) == 1;
}
