// The program's fontconfig file: the Chinese face names map to installed CJK
// fonts, and the start-up call points fontconfig at it.
#include "controls/FontSetup.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// The family fontconfig picks for a face name under the program's configuration.
QString MatchedFamily(const QString& face)
{
    QProcess fcMatch;
    // Starts from a copy of the current environment and changes one variable for the child process
    // alone; the test program's own FONTCONFIG_FILE stays as it is.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FONTCONFIG_FILE"), ProgramFontConfigPath());
    fcMatch.setProcessEnvironment(env);
    // A font can carry several family names, for instance in different languages; the format
    // prints just the first.
    fcMatch.start(QStringLiteral("fc-match"), {QStringLiteral("-f"), QStringLiteral("%{family[0]}"), face});
    // Blocks until the tool ends. If it cannot start, the output is empty and the family returned
    // matches no expected one.
    fcMatch.waitForFinished();
    return QString::fromUtf8(fcMatch.readAllStandardOutput()).trimmed();
}

// Puts FONTCONFIG_FILE back as it was.
class FontConfigVariable {
public:
    // The flag keeps an unset variable apart from one set to an empty value, since qgetenv gives
    // an empty array for both.
    FontConfigVariable() : m_had(qEnvironmentVariableIsSet("FONTCONFIG_FILE")), m_old(qgetenv("FONTCONFIG_FILE")) {}
    ~FontConfigVariable()
    {
        if (m_had)
            qputenv("FONTCONFIG_FILE", m_old);
        else
            qunsetenv("FONTCONFIG_FILE");
    }

private:
    bool m_had;
    QByteArray m_old;
};

} // namespace

struct FaceCase {
    const char* name;
    const char* face;
    QStringList families;   // any of these
};

class ProgramFonts : public testing::TestWithParam<FaceCase> {};

TEST_P(ProgramFonts, ChineseFaceNamesMapToInstalledCjkFonts)
{
    // Without the tool there is nothing to ask, so the case is skipped rather than failed.
    if (QStandardPaths::findExecutable(QStringLiteral("fc-match")).isEmpty())
        GTEST_SKIP() << "fc-match is not installed";
    ASSERT_FALSE(ProgramFontConfigPath().isEmpty());
    EXPECT_TRUE(GetParam().families.contains(MatchedFamily(QString::fromUtf8(GetParam().face))))
        << MatchedFamily(QString::fromUtf8(GetParam().face)).toStdString();
}

// Kai accepts either of two fonts. The last row asks for a face that is not Chinese and must get
// that same face back, which shows that the configuration leaves it alone.
INSTANTIATE_TEST_SUITE_P(
    Rows, ProgramFonts,
    testing::Values(FaceCase{"Song", "宋体", {QStringLiteral("Noto Serif CJK SC")}},
                    FaceCase{"SongLatinName", "SimSun", {QStringLiteral("Noto Serif CJK SC")}},
                    FaceCase{"Hei", "黑体", {QStringLiteral("Noto Sans CJK SC")}},
                    FaceCase{"Kai", "楷体", {QStringLiteral("AR PL UKai CN"), QStringLiteral("AR PL UMing CN")}},
                    FaceCase{"FangSong", "仿宋_GB2312", {QStringLiteral("AR PL UMing CN")}},
                    FaceCase{"OtherFacesUnchanged", "DejaVu Sans", {QStringLiteral("DejaVu Sans")}}),
    [](const testing::TestParamInfo<FaceCase>& info) { return std::string(info.param.name); });

TEST(ProgramFontSetup, SetsTheVariableOnlyWhenTheUserDidNot)
{
    // Declared first so that its destructor restores the variable however the test ends.
    const FontConfigVariable keep;
    qunsetenv("FONTCONFIG_FILE");
    EXPECT_TRUE(ApplyProgramFontConfig());
    EXPECT_EQ(qEnvironmentVariable("FONTCONFIG_FILE"), ProgramFontConfigPath());

    // A value already present must survive the call, and the false result says that nothing was
    // set.
    qputenv("FONTCONFIG_FILE", "/etc/fonts/fonts.conf");
    EXPECT_FALSE(ApplyProgramFontConfig());
    EXPECT_EQ(qEnvironmentVariable("FONTCONFIG_FILE"), QStringLiteral("/etc/fonts/fonts.conf"));
}
