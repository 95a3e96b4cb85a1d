// Qt's own widgets speak Chinese, as the program's own texts do: the test
// entry point sets them up the way the program does at start.
#include "platform/ChineseUi.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(ChineseUi, DefaultLocaleIsSimplifiedChineseOfChina)
{
    // A QLocale made without arguments is the program's default locale, so this depends on the
    // setup having run before the tests.
    EXPECT_EQ(QLocale().language(), QLocale::Chinese);
    EXPECT_EQ(QLocale().territory(), QLocale::China);
    EXPECT_EQ(QLocale().name(), QStringLiteral("zh_CN"));
}

TEST(ChineseUi, StandardButtonsSayConfirmAndCancel)
{
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Vellix"), QStringLiteral("?"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    struct Row {
        const char* name;
        QAbstractButton* button;
        const char* text;
    };
    // The buttons belong to the two boxes above, which must outlive these pointers. Neither box is
    // shown; the texts are there once the buttons are made.
    const Row rows[] = {
        {"ButtonBoxOk", buttons.button(QDialogButtonBox::Ok), "确定"},
        {"ButtonBoxCancel", buttons.button(QDialogButtonBox::Cancel), "取消"},
        {"MessageBoxOk", box.button(QMessageBox::Ok), "确定"},
        {"MessageBoxCancel", box.button(QMessageBox::Cancel), "取消"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // button() gives null for a button the box lacks, so this stops the test before the text
        // is read.
        ASSERT_NE(row.button, nullptr);
        EXPECT_EQ(row.button->text(), QString::fromUtf8(row.text));
    }
}

TEST(ChineseUi, QtsOwnFileDialogIsChinese)
{
    QFileDialog dialog;
    // Qt's own dialog is built from child widgets, which a platform dialog would not offer; the
    // two searches below need them, by the object names Qt gives them.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const auto* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    const auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(lookIn, nullptr);
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(lookIn->text(), QStringLiteral("查找范围："));
    ASSERT_NE(buttons->button(QDialogButtonBox::Cancel), nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
}

} // namespace
