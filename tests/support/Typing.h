#pragma once
// Typing into a line edit as a user does.

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

// Keys as a user types them; Chinese text arrives as an input method's commit.
inline void TypeKeys(QLineEdit* edit, const QString& text)
{
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        QTest::keyClicks(edit, text);
    } else {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(edit, &commit);
    }
}

// A click into the edit, what it held selected, then the keys, which take
// its place; the edit then shows exactly the text typed.
inline void TypeInto(QLineEdit* edit, const QString& text)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    TypeKeys(edit, text);
    ASSERT_EQ(edit->text(), text);
}
