/*
 * Holds the picture page's values between Load and Save and converts an alignment number into list
 * texts and back. Two tables pair each text with its bit, one table for each direction. Load fills
 * the members, the page changes them, Apply checks the typed fields and works out the alignment,
 * and Save writes the result. Save makes no checks itself, so it belongs after an Apply that
 * returned an empty text.
 */
#include "designer/ImagePageModel.h"

namespace {

struct Entry {
    const char* text;
    int bit;
};
// In list order.
constexpr Entry kHorizontal[] = {{"水平居左", ImagePageModel::kLeft},
                                 {"水平居中", ImagePageModel::kCentre},
                                 {"水平居右", ImagePageModel::kRight}};
constexpr Entry kVertical[] = {{"垂直居上", ImagePageModel::kTop},
                               {"垂直居中", ImagePageModel::kMiddle},
                               {"垂直居下", ImagePageModel::kBottom}};

template <std::size_t N> QStringList Texts(const Entry (&entries)[N])
{
    QStringList texts;
    for (const Entry& e : entries)
        texts.append(QString::fromUtf8(e.text));
    return texts;
}

template <std::size_t N> int BitOf(const Entry (&entries)[N], const QString& text)
{
    for (const Entry& e : entries) {
        if (text == QString::fromUtf8(e.text))
            return e.bit;
    }
    // 0 adds nothing to the sum in OnAlignmentChanged, so an empty list text simply leaves that
    // direction without a bit.
    return 0;
}

// The bits are tried in the order given; a later one that is set wins.
template <std::size_t N> QString TextOf(const Entry (&entries)[N], const int (&order)[3], int alignment)
{
    QString text;
    for (int bit : order) {
        if (alignment & bit) {
            for (const Entry& e : entries) {
                if (e.bit == bit)
                    text = QString::fromUtf8(e.text);
            }
        }
    }
    return text;
}

} // namespace

QStringList ImagePageModel::HorizontalEntries() { return Texts(kHorizontal); }
QStringList ImagePageModel::VerticalEntries() { return Texts(kVertical); }

QString ImagePageModel::HorizontalText(int alignment)
{
    // Centre is tried last and so wins: alignment 5 (1 + 4) shows "水平居中", and 3 (1 + 2) shows
    // "水平居右".
    static const int order[3] = {kLeft, kRight, kCentre};
    return TextOf(kHorizontal, order, alignment);
}

QString ImagePageModel::VerticalText(int alignment)
{
    // The middle wins in the same way: 40 (8 + 32) shows "垂直居中".
    static const int order[3] = {kTop, kBottom, kMiddle};
    return TextOf(kVertical, order, alignment);
}

int ImagePageModel::HorizontalBit(const QString& text) { return BitOf(kHorizontal, text); }
int ImagePageModel::VerticalBit(const QString& text) { return BitOf(kVertical, text); }

void ImagePageModel::Load(const ImageProperties& values, const QStringList& otherNames)
{
    m_otherNames = otherNames;
    m_strName = values.name;
    m_strPath = values.path;
    m_bNotPrinted = values.notPrinted;
    m_nTabOrder = values.tabNumber;
    m_strTabOrder = QString::number(values.tabNumber);
    m_bStretch = values.stretch;
    // Stretching takes precedence when both are stored, so the page never opens with both on.
    m_bTile = values.tile && !values.stretch;
    m_nAlign = values.alignment;
    m_strHorizontal = HorizontalText(values.alignment);
    m_strVertical = VerticalText(values.alignment);
    m_position.Load({values.left, values.top, values.width, values.height});
}

void ImagePageModel::OnAlignmentChanged()
{
    // While tiling is chosen the alignment keeps its last value. Otherwise it is one bit from each
    // list: "水平居中" with "垂直居上" gives 4 + 8 = 12. Adding works like a bitwise or because the two
    // groups share no bit.
    if (!m_bTile)
        m_nAlign = HorizontalBit(m_strHorizontal) + VerticalBit(m_strVertical);
}

QString ImagePageModel::Apply()
{
    if (const QString bad = SheetFields::ApplyGeneralFields(m_strName, m_strTabOrder, m_nTabOrder, m_position, m_otherNames);
        !bad.isEmpty())
        return bad;
    // Repeated here so that the number agrees with the lists even if no change was passed on
    // before. A loaded 5, shown as "水平居中", becomes 4 plus the vertical bit.
    OnAlignmentChanged();
    return QString();
}

void ImagePageModel::Save(ImageProperties& values) const
{
    values.name = m_strName;
    values.path = m_strPath;
    values.notPrinted = m_bNotPrinted;
    values.tabNumber = m_nTabOrder;
    values.stretch = m_bStretch;
    // Stretching fills the rectangle; such a picture never tiles.
    values.tile = m_bTile && !m_bStretch;
    values.alignment = m_nAlign;
    // The indexes follow the order in which Load handed over the four measures.
    values.left = m_position.Value(0);
    values.top = m_position.Value(1);
    values.width = m_position.Value(2);
    values.height = m_position.Value(3);
}
