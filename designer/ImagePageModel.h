#pragma once
// The page "普通" of the picture sheet "图像属性" without its window: name,
// picture path, print switch, TAB number, stretching, tiling or placing by a
// horizontal and a vertical alignment, and the position.

#include "designer/SheetFields.h"
#include "model/IPartSheets.h"

#include <QStringList>

class ImagePageModel {
public:
    // Alignment bits: one horizontal plus one vertical.
    static constexpr int kLeft = 1, kRight = 2, kCentre = 4;
    static constexpr int kTop = 8, kBottom = 16, kMiddle = 32;

    // The list entries in their order.
    static QStringList HorizontalEntries();   // "水平居左", "水平居中", "水平居右"
    static QStringList VerticalEntries();     // "垂直居上", "垂直居中", "垂直居下"
    // The entry an alignment shows; empty when it holds no bit of the list.
    static QString HorizontalText(int alignment);
    static QString VerticalText(int alignment);
    // The bit of an entry's text; 0 for a text that is no entry.
    static int HorizontalBit(const QString& text);
    static int VerticalBit(const QString& text);

    void Load(const ImageProperties& values, const QStringList& otherNames);

    // The radio buttons and lists are usable only while not stretched.
    bool PlacingEnabled() const { return !m_bStretch; }
    // A list changed while "指定位置" is chosen: the alignment follows.
    void OnAlignmentChanged();

    // The checks before the sheet may close; empty when they pass.
    QString Apply();
    void Save(ImageProperties& values) const;

    QString m_strName;
    QString m_strPath;
    bool m_bNotPrinted = false;
    QString m_strTabOrder;
    bool m_bStretch = false;
    bool m_bTile = false;          // "图片平铺" chosen, else "指定位置"
    QString m_strHorizontal;       // the lists' texts
    QString m_strVertical;
    int m_nAlign = 0;
    int m_nTabOrder = 0;
    SheetFields::MeasureGroup m_position;   // left, top, width, height

private:
    QStringList m_otherNames;
};
