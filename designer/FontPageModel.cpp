/*
 * Translates between a LOGFONT and the list positions of the font page. The index functions read
 * m_font to find what to select, the Choose functions write one choice back into it, and the
 * sample is a scaled copy that leaves m_font alone. Size names and points come from one table, so
 * a position in the name list is also the position of its points.
 */
#include "designer/FontPageModel.h"

#include <array>

namespace {

struct SizeEntry {
    const char* name;
    int points;
};

// The Chinese type sizes with the points stored for them, then point sizes.
constexpr std::array kSizes{
    SizeEntry{"初号", 42}, SizeEntry{"小初", 36}, SizeEntry{"一号", 26}, SizeEntry{"小一", 24},
    SizeEntry{"二号", 22}, SizeEntry{"小二", 18}, SizeEntry{"三号", 16}, SizeEntry{"小三", 15},
    SizeEntry{"四号", 14}, SizeEntry{"小四", 12}, SizeEntry{"五号", 10}, SizeEntry{"小五", 9},
    SizeEntry{"六号", 8},  SizeEntry{"小六", 7},  SizeEntry{"七号", 6},  SizeEntry{"八号", 5},
    SizeEntry{"5", 5},     SizeEntry{"6", 6},     SizeEntry{"7", 7},     SizeEntry{"8", 8},
    SizeEntry{"9", 9},     SizeEntry{"10", 10},   SizeEntry{"11", 11},   SizeEntry{"12", 12},
    SizeEntry{"14", 14},   SizeEntry{"16", 16},   SizeEntry{"18", 18},   SizeEntry{"20", 20},
    SizeEntry{"22", 22},   SizeEntry{"24", 24},   SizeEntry{"26", 26},   SizeEntry{"28", 28},
    SizeEntry{"36", 36},   SizeEntry{"48", 48},   SizeEntry{"72", 72},
};

constexpr int kNormal = 400;
constexpr int kBold = 700;

// The values are positions in StyleNames, so the order here and there must change together.
enum Style { kRegular = 0, kBoldStyle = 1, kItalic = 2, kBoldItalic = 3 };

} // namespace

QStringList FontPageModel::StyleNames()
{
    return {QStringLiteral("常规"), QStringLiteral("加粗"), QStringLiteral("倾斜"), QStringLiteral("加粗 倾斜")};
}

QStringList FontPageModel::SizeNames()
{
    QStringList names;
    for (const SizeEntry& entry : kSizes)
        names.append(QString::fromUtf8(entry.name));
    return names;
}

int FontPageModel::SizePoints(int index)
{
    // ChooseSize takes 0 as "no size" and then keeps the height, so no table entry may have 0
    // points.
    return index >= 0 && index < int(kSizes.size()) ? kSizes[std::size_t(index)].points : 0;
}

int FontPageModel::FaceIndex(const QStringList& faces) const
{
    for (int i = 0; i < faces.size(); ++i) {
        // Comparing the beginning lets a name cut to kMaxFaceLength still find its full entry; the
        // first match in list order wins.
        if (faces[i].startsWith(m_font.lfFaceName))
            return i;
    }
    return -1;
}

int FontPageModel::StyleIndex() const
{
    const bool italic = m_font.lfItalic != 0;
    // Only the exact weights 700 and 400 are recognised: a slanted font of weight 600 shows as
    // "常规", and its weight stays stored until a style is chosen.
    if (m_font.lfWeight == kBold)
        return italic ? kBoldItalic : kBoldStyle;
    if (m_font.lfWeight == kNormal && italic)
        return kItalic;
    return kRegular;
}

int FontPageModel::SizeIndex() const
{
    // The division drops the remainder, so heights 48 and 50 both give "12". The Chinese names
    // begin with no digit and never match: "五号" is stored as 40 and is found again as "10".
    const QString points = QString::number(m_font.lfHeight / kPointsToHeight);
    const QStringList names = SizeNames();
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].startsWith(points))
            return i;
    }
    return -1;
}

void FontPageModel::ChooseFace(const QString& face) { m_font.lfFaceName = face.left(kMaxFaceLength); }

void FontPageModel::ChooseStyle(int index)
{
    m_font.lfWeight = (index == kBoldStyle || index == kBoldItalic) ? kBold : kNormal;
    m_font.lfItalic = (index == kItalic || index == kBoldItalic) ? 1 : 0;
}

void FontPageModel::ChooseSize(int index)
{
    if (const int points = SizePoints(index))
        m_font.lfHeight = points * kPointsToHeight;
}

LOGFONT FontPageModel::SampleFont() const
{
    LOGFONT sample = m_font;
    // A 12-point font has lfHeight 48 and is shown at 19, cut from 19.2.
    sample.lfHeight = int(m_font.lfHeight * kSampleScale);
    return sample;
}
