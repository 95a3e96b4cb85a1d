// The payment-password step before printing, on a real bill view over a
// fresh account set: when it asks, what it refuses with which message, and
// what it leaves in the bill and the table of templates that use a device.

#include "../records/RecordFixtures.h"
#include "DeviceSimulator.h"
#include "devices/CNotePwdMachineTable.h"
#include "devices/CPwdDeviceCall.h"
#include "devices/CPwdMachineTypes.h"
#include "devices/DeviceSettings.h"
#include "devices/PaymentPasswordStep.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignDate.h"
#include "model/CDesignPassword.h"
#include "platform/Profile.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The name under which the bill is built and under which the table of device use keeps its answer;
// both must agree for a stored answer to be found.
const QString kBill = QStringLiteral("转账支票");

// The members are public because the rows of one test change them through a reference to this
// class, which C++ does not allow for protected members from a derived test class.
class PaymentPasswordStep : public ::testing::Test {
public:
    void SetUp() override
    {
        Profile::WriteInt(PwdSettingsPath(), kPwdMachineSection, "MachCount", 1);
        Profile::WriteString(PwdSettingsPath(), kPwdMachineSection, "Mach1Type", "ZSX");
        Profile::WriteString(PwdSettingsPath(), kPwdMachineSection, "Mach1Text", "中顺信");
        ASSERT_EQ(CPwdMachineTypes().SetCurrType("ZSX"), 0);
        // Assigning a new bill drops the previous one with its parts, so calling SetUp again in
        // the middle of a test gives an empty form while the database stays.
        bill = std::make_unique<SavedBill>(db, kBill);
    }

    // Every input of the computation, filled in.
    void AddAllParts()
    {
        CFormDoc& form = bill->Form();
        // Any type but 0 would pass as set; 0 is what the step refuses as a missing business type.
        // The 1 comes back as the type digit in the payload of the device test.
        form.m_nDeviceBusinessType = 1;
        amount = AddPart<CDesignCurrency>(form, kKindCurrency, "金额");
        // The step finds its inputs by these labels, so they must match the names it looks for.
        // The account may also be labelled 汇款人账号.
        account = AddEdit(form, "付款人账号", false, "110220330", false);
        date = AddPart<CDesignDate>(form, kKindDate, "日期");
        date->SetDate(QDateTime(QDate(2026, 5, 8), QTime()));
        number = AddEdit(form, "支票号码", false, "567", false);
        password = AddPart<CDesignPassword>(form, kKindPassword, "支付密码");
        amount->SetText("10.00");
    }

    // A result of 0 lets the print go on, whether or not a code was computed; -1 stops it after a
    // message.
    int Step() { return ComputePaymentPassword(bill->View()); }

    // Declared before the bill, which is built on it, so that the bill is destroyed first.
    RecordDatabase db;
    std::unique_ptr<SavedBill> bill;
    // These point into the form of the current bill. After SetUp has replaced the bill they are
    // stale until AddAllParts sets them again.
    CDesignCurrency* amount = nullptr;
    CDesignEdit* account = nullptr;
    CDesignDate* date = nullptr;
    CDesignEdit* number = nullptr;
    CDesignPassword* password = nullptr;
};

TEST_F(PaymentPasswordStep, WithoutADeviceInUseNothingIsAsked)
{
    AddAllParts();
    ASSERT_EQ(CPwdMachineTypes().SetCurrType("NO"), 0);
    MessageLog messages;
    EXPECT_EQ(Step(), 0);
    EXPECT_TRUE(messages.Messages().isEmpty());
    // A device type that no listed model has is no device either.
    ASSERT_EQ(CPwdMachineTypes().SetCurrType("QV"), 0);
    // QV is stored without complaint although the only listed model is ZSX; the step then finds no
    // model for it and acts as it does for NO.
    EXPECT_EQ(Step(), 0);
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(PaymentPasswordStep, ATemplateWithoutEveryInputPrintsWithoutAQuestion)
{
    AddAllParts();
    // The bill has no stored answer yet, so a missing part just means that no device is meant.
    // Once the bill is marked as used, the same gap stops the print with a message.
    bill->Form().RemoveObject(bill->Form().FindObject("支付密码"));
    MessageLog messages;
    EXPECT_EQ(Step(), 0);
    EXPECT_TRUE(messages.Messages().isEmpty());
    // An empty status means that no answer is stored, which differs from the 0 of a refusal.
    EXPECT_EQ(CNotePwdMachineTable().GetUseStatus(kBill), "");
}

TEST_F(PaymentPasswordStep, TheQuestionIsAskedOnceAndItsAnswerKept)
{
    AddAllParts();
    {
        // Cancel is the answer no. The inner block ends this log before the second one starts, so
        // the second counts the messages of the second call alone.
        MessageLog messages(IDCANCEL);
        EXPECT_EQ(Step(), 0);
        ASSERT_EQ(messages.Messages().size(), 1);
        EXPECT_EQ(messages.Messages()[0].text, QStringLiteral(" 此票据是否要使用密码器?"));
        EXPECT_EQ(messages.Messages()[0].caption, QStringLiteral("提示"));
        EXPECT_EQ(messages.Messages()[0].flags, unsigned(MB_OKCANCEL | MB_ICONWARNING));
    }
    // The stored 0 is what keeps the second call from asking.
    EXPECT_EQ(CNotePwdMachineTable().GetUseStatus(kBill), "0");
    MessageLog again;
    EXPECT_EQ(Step(), 0);
    EXPECT_TRUE(again.Messages().isEmpty());
}

TEST_F(PaymentPasswordStep, EachMissingOrBadInputStopsWithItsOwnMessage)
{
    const struct {
        const char* name;
        // Each change takes the fixture when it is called, not when the table is built, because
        // the part pointers are renewed for each row.
        std::function<void(PaymentPasswordStep&)> change;
        QString message;
    } rows[] = {
        {"no amount part", [](PaymentPasswordStep& t) { t.bill->Form().RemoveObject(t.amount); },
         QStringLiteral("没有找到“金额”部件，不能成功取得支付密码。")},
        {"negative amount", [](PaymentPasswordStep& t) { t.amount->SetText("-1"); }, QStringLiteral("金额不能小于0。")},
        {"zero amount", [](PaymentPasswordStep& t) { t.amount->SetText("0"); },
         QStringLiteral("若需要金额为零时可生成支付密码,请到密码器设置中进行设置!")},
        {"no account part", [](PaymentPasswordStep& t) { t.bill->Form().RemoveObject(t.account); },
         QStringLiteral("没有找到“付款人账号/汇款人账号”部件，不能成功取得支付密码。")},
        {"blank account", [](PaymentPasswordStep& t) { t.account->SetText("   "); },
         QStringLiteral("账号为空，不能成功取得支付密码。")},
        {"no date part", [](PaymentPasswordStep& t) { t.bill->Form().RemoveObject(t.date); },
         QStringLiteral("没有找到“日期”部件，不能成功取得支付密码。")},
        {"no number part", [](PaymentPasswordStep& t) { t.bill->Form().RemoveObject(t.number); },
         QStringLiteral("没有找到“支票号码/票据号码”部件，不能成功取得支付密码。")},
        {"blank number", [](PaymentPasswordStep& t) { t.number->SetText("  "); },
         QStringLiteral("支票号为空，不能生成密码。")},
        {"no business type", [](PaymentPasswordStep& t) { t.bill->Form().m_nDeviceBusinessType = 0; },
         QStringLiteral("当前票据类型没有设置对应的“密码器业务种类”，要使用密码器功能，\n请在票据属性中设置“密码器业务种类”，并保存设置。")},
        {"no result part", [](PaymentPasswordStep& t) { t.bill->Form().RemoveObject(t.password); },
         QStringLiteral("没有找到“支付密码/支票密码”部件，不能成功取得支付密码。")},
    };
    // With the bill marked as used the question is skipped, so the single message expected below
    // belongs to the bad input. The mark is in the database and outlasts the SetUp calls in the
    // loop.
    ASSERT_EQ(CNotePwdMachineTable().SetUsed(kBill), 0);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Earlier rows remove parts or blank them, so each row starts from a new, complete bill
        // with just one thing wrong.
        SetUp();
        AddAllParts();
        row.change(*this);
        MessageLog messages;
        EXPECT_EQ(Step(), -1);
        // Exactly one message: the step stops at the first input it refuses.
        ASSERT_EQ(messages.Messages().size(), 1) << messages.Texts().join('|').toStdString();
        EXPECT_EQ(messages.Messages()[0].text, row.message);
        EXPECT_EQ(messages.Messages()[0].caption, QStringLiteral("提示"));
        // The last row has removed this very part, so there may be no object to look at; in the
        // other rows it must still be empty.
        if (const CDesignObject* result = bill->Form().FindObject("支付密码"))
            EXPECT_EQ(result->GetText(), QString());
    }
}

TEST_F(PaymentPasswordStep, ATypeStoredInLowerCaseIsServedByItsClient)
{
    AddAllParts();
    ASSERT_EQ(CNotePwdMachineTable().SetUsed(kBill), 0);
    // SetCurrType accepts a code in any case and stores it as given; the
    // step finds its client all the same (here the ZSX kit, which is absent).
    ASSERT_EQ(CPwdMachineTypes().SetCurrType("zsx"), 0);
    MessageLog messages;
    // The -1 shows that the lower-case type was matched to its model and client. An unmatched type
    // would give 0 and no message, as QV does above.
    EXPECT_EQ(Step(), -1);
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].text, QStringLiteral("加载动态链接库失败"));
}

TEST_F(PaymentPasswordStep, AnAbsentKitStopsThePrintWithTheLoadMessage)
{
    AddAllParts();
    ASSERT_EQ(CNotePwdMachineTable().SetUsed(kBill), 0);
    // With a kit in this place the step would get past loading and the expected message would not
    // appear.
    ASSERT_FALSE(QFile::exists(CPwdDeviceCall::LibraryPath()));
    MessageLog messages;
    EXPECT_EQ(Step(), -1);
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].text, QStringLiteral("加载动态链接库失败"));
    // Shown under the program's own title.
    EXPECT_NE(messages.Messages()[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(password->GetText(), QString());
}

TEST_F(PaymentPasswordStep, AnAnswerThatCannotBeKeptIsToldAndThePrintGoesOnAsAnswered)
{
    AddAllParts();
    // Dropping the table makes the answer impossible to store, while the question can still be
    // asked.
    ASSERT_EQ(theDatabase.Execute("DROP TABLE SetNotePwdMachine"), 0);
    MessageLog messages(IDCANCEL);
    // The answer was no, so the failed save is reported but does not stop the print.
    EXPECT_EQ(Step(), 0);
    EXPECT_EQ(messages.Texts(),
              (QStringList{QStringLiteral(" 此票据是否要使用密码器?"), QStringLiteral("选择的票据保存失败!")}));
}

TEST_F(PaymentPasswordStep, TheRemittersAccountAndAZeroAmountReachTheDeviceWhenAllowed)
{
    DeviceSimulator device;
    if (!device.IsOpen())
        GTEST_SKIP() << "no pseudo-terminal can be opened here";
    // The test saves no port for the kit, so the simulator is attached to the port used without a
    // setting, COM1.
    qputenv("VELLIX_COM1", device.PortName().toLocal8Bit());
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZFMMONLINE_LIBRARY), CPwdDeviceCall::LibraryPath()));
    AddAllParts();
    bill->Form().RemoveObject(account);
    // The blanks around the account must go before padding: 9988 is sent behind 28 zeros, 32
    // characters in all.
    AddEdit(bill->Form(), "汇款人账号", false, " 9988 ", false);
    amount->SetText("0");
    // Without this switch an amount of 0 is refused before the device is reached.
    ASSERT_TRUE(CPwdMachineTypes().SetZeroAmountPwd(1));
    ASSERT_EQ(CNotePwdMachineTable().SetUsed(kBill), 0);
    MessageLog messages;
    // The result is kept so that the variable can be removed before anything is checked.
    const int result = Step();
    qunsetenv("VELLIX_COM1");
    EXPECT_EQ(result, 0) << messages.Texts().join('|').toStdString();
    // Built from the bill's fields: type 1, the date, 567 padded to eight digits and a zero amount
    // as 16 zeros.
    const QByteArray expected = DeviceSimulator::PayCodeFor(DeviceSimulator::PayCodePayload(
        QByteArray(28, '0') + "9988", '1', "20260508", "00000567", QByteArray(16, '0')));
    EXPECT_EQ(password->GetText(), QString::fromLatin1(expected));
}

// Thousands commas, a currency sign in front and a unit behind are passed over, and text without a
// number counts as 0. The minus sign is kept, which lets the step tell a negative amount from a
// zero one.
TEST(PaymentPasswordAmount, IsReadAsADecimalNumber)
{
    const struct {
        const char* text;
        double value;
    } rows[] = {{"1234.56", 1234.56}, {"1,234.5", 1234.5}, {"￥12", 12.0}, {"", 0.0}, {"abc", 0.0}, {"-3.2", -3.2},
                {" 7.5元", 7.5}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_DOUBLE_EQ(ReadAmountText(QString::fromUtf8(row.text)), row.value);
    }
}

} // namespace
