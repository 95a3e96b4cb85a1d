#pragma once
// Typing into a bill's part as a user does, on the real main window.

#include "model/CDesignObject.h"
#include "model/CFormDoc.h"
#include "Typing.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

enum class Typing { Append, Replace };

// A click into the part's in-place window, the keys (Chinese text arrives as
// an input method's commit), then Enter, which moves on to the next field.
// Replace selects what the part held first, so the keys take its place.
inline void TypeInto(CFormDoc& form, const QString& partName, const QString& text, Typing typing = Typing::Append)
{
    CDesignObject* part = form.FindObject(partName);
    ASSERT_NE(part, nullptr) << partName.toStdString();
    QWidget* window = part->ChildWindow();
    ASSERT_NE(window, nullptr) << partName.toStdString();
    ASSERT_TRUE(window->isVisible()) << partName.toStdString();
    QLineEdit* edit = window->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr) << partName.toStdString();
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(5, window->height() - 5));
    ASSERT_TRUE(edit->hasFocus()) << partName.toStdString();
    if (typing == Typing::Replace)
        edit->selectAll();
    TypeKeys(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}
