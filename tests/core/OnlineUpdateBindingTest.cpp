// The binding of the update library, on real shared libraries built as test
// fixtures (every export, no UpdateSelf, no DestroyUpdate), and the two
// commands that open web content.
#include "core/OnlineUpdateBinding.h"

#include "Interceptors.h"
#include "TempProgram.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QUrl>

#include "UrlCatcher.h"

#include <gtest/gtest.h>

namespace {

// Puts a fixture library where the program looks for the update library and
// collects what its exports record.
class UpdateFixture {
public:
    explicit UpdateFixture(const char* library = nullptr)
    {
        if (library) {
            QDir().mkpath(m_program.Home() + "/update");
            m_installed = QFile::copy(QString::fromUtf8(library), COnlineUpdateBinding::LibraryPath());
        }
        qputenv("VELLIX_UPDATE_FIXTURE_LOG", LogPath().toUtf8());
    }
    ~UpdateFixture() { qunsetenv("VELLIX_UPDATE_FIXTURE_LOG"); }

    bool Installed() const { return m_installed; }
    QString LogPath() const { return m_program.Root() + "/calls.log"; }
    QStringList Calls() const
    {
        QFile file(LogPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private:
    TempProgram m_program;
    bool m_installed = false;
};

// A window id past 32 bits goes to the library whole.
constexpr std::uintptr_t kViewHandle = 0x12345678ABull;

TEST(OnlineUpdateBinding, EveryExportIsCalledInItsTurn)
{
    UpdateFixture fixture(UPDATE_FIXTURE_FULL);
    ASSERT_TRUE(fixture.Installed());
    COnlineUpdateBinding binding;
    EXPECT_EQ(COnlineUpdateBinding::LibraryPath(), qEnvironmentVariable("VELLIX_HOME") + "/update/libRavoUpdate.so");
    ASSERT_TRUE(binding.Load());
    EXPECT_EQ(binding.InitOnlineUpdate(kViewHandle), 0);
    EXPECT_EQ(fixture.Calls(), (QStringList{"CreateUpdate 78187493547", "UpdateSelf"}));
    EXPECT_EQ(binding.RunOnlineUpdate(), 0);
    EXPECT_EQ(fixture.Calls().last(), "StartUpdate");
    EXPECT_EQ(binding.Destroy(), COnlineUpdateBinding::kExitNormal);
    EXPECT_EQ(fixture.Calls().last(), "DestroyUpdate");
    EXPECT_FALSE(binding.IsLoaded());
    EXPECT_EQ(fixture.Calls().size(), 4);
}

TEST(OnlineUpdateBinding, WithoutUpdateSelfCreateUpdateIsNotCalledEither)
{
    UpdateFixture fixture(UPDATE_FIXTURE_NO_UPDATE_SELF);
    ASSERT_TRUE(fixture.Installed());
    COnlineUpdateBinding binding;
    ASSERT_TRUE(binding.Load());
    EXPECT_EQ(binding.InitOnlineUpdate(0), -1);
    EXPECT_TRUE(fixture.Calls().isEmpty());
    // The manual update still works through StartUpdate.
    EXPECT_EQ(binding.RunOnlineUpdate(), 0);
    EXPECT_EQ(fixture.Calls(), QStringList{"StartUpdate"});
}

TEST(OnlineUpdateBinding, WithoutDestroyUpdateTheLibraryStaysAndTheExitCodeIsZero)
{
    UpdateFixture fixture(UPDATE_FIXTURE_NO_DESTROY);
    ASSERT_TRUE(fixture.Installed());
    COnlineUpdateBinding binding;
    ASSERT_TRUE(binding.Load());
    EXPECT_EQ(binding.InitOnlineUpdate(0), 0);
    EXPECT_EQ(fixture.Calls(), (QStringList{"CreateUpdate 0", "UpdateSelf"}));
    EXPECT_EQ(binding.Destroy(), 0);
    EXPECT_TRUE(binding.IsLoaded());
    EXPECT_EQ(fixture.Calls().size(), 2);
}

TEST(OnlineUpdateBinding, WithoutTheLibraryNothingIsCalledAndTheCommandReportsIt)
{
    UpdateFixture fixture;
    COnlineUpdateBinding binding;
    MessageLog messages;
    EXPECT_FALSE(binding.Load());
    EXPECT_FALSE(binding.IsLoaded());
    EXPECT_EQ(binding.InitOnlineUpdate(kViewHandle), -1);
    EXPECT_EQ(binding.RunOnlineUpdate(), -1);
    EXPECT_EQ(binding.Destroy(), COnlineUpdateBinding::kExitNormal);
    EXPECT_TRUE(messages.Messages().isEmpty());

    OnOnlineUpdateCommand(binding, [] { return true; });
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].text, QStringLiteral("手动升级失败!"));
    EXPECT_EQ(messages.Messages()[0].caption, QStringLiteral("提示"));
}

TEST(OnlineUpdateBinding, TheCommandNeedsANetworkConnection)
{
    const struct {
        const char* what;
        const char* library;
        bool online;
        QStringList messages;
        QStringList calls;
    } rows[] = {
        {"offline, library", UPDATE_FIXTURE_FULL, false, {QStringLiteral("该机器没有连接网络，无法升级程序！")}, {}},
        {"offline, no library", nullptr, false, {QStringLiteral("该机器没有连接网络，无法升级程序！")}, {}},
        {"online, library", UPDATE_FIXTURE_FULL, true, {}, {"StartUpdate"}},
        {"online, no library", nullptr, true, {QStringLiteral("手动升级失败!")}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        UpdateFixture fixture(row.library);
        COnlineUpdateBinding binding;
        EXPECT_EQ(binding.Load(), row.library != nullptr);
        MessageLog messages;
        OnOnlineUpdateCommand(binding, [&] { return row.online; });
        EXPECT_EQ(messages.Texts(), row.messages);
        EXPECT_EQ(fixture.Calls(), row.calls);
        binding.Destroy();
    }
}

// Takes the file URLs the desktop would open.
TEST(OnlineUpdateBinding, TheServiceProviderPageOpensWithTheDesktopHandler)
{
    TempProgram program;
    UrlCatcher catcher({QStringLiteral("file")});
    OnServiceProvider();
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0].toLocalFile(), program.Home() + "/Quillam软件服务商index.htm");
}

} // namespace

