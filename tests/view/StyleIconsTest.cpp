#include "view/StyleIcons.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// The pictures of the toolbar and the template tree: each read from the
// style once, and the same as the style's own.
TEST(StyleIcons, EachPictureIsTheStylesReadOnce)
{
    for (const QStyle::StandardPixmap sp : {QStyle::SP_FileIcon, QStyle::SP_DirOpenIcon, QStyle::SP_DialogOpenButton,
                                            QStyle::SP_FileDialogDetailedView}) {
        SCOPED_TRACE(int(sp));
        const QIcon first = StyleIcon(sp);
        const QIcon again = StyleIcon(sp);
        ASSERT_FALSE(first.isNull());
        EXPECT_EQ(first.cacheKey(), again.cacheKey());
        const QImage own = QApplication::style()->standardIcon(sp).pixmap(QSize(16, 15)).toImage();
        EXPECT_EQ(first.pixmap(QSize(16, 15)).toImage(), own);
    }
    EXPECT_NE(StyleIcon(QStyle::SP_FileIcon).cacheKey(), StyleIcon(QStyle::SP_DirOpenIcon).cacheKey());
}

} // namespace
