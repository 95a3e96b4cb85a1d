#pragma once
// The values behind the font page of a property sheet: the part's LOGFONT,
// its face, style and size as the page's lists show them, and what a choice
// in each list writes into it. Template fonts keep their size in lfHeight as
// points x 4; the sample shows them at lfHeight x 0.4.

#include "platform/Geometry.h"

#include <QStringList>

class FontPageModel {
public:
    // The longest face name a LOGFONT keeps.
    static constexpr int kMaxFaceLength = 31;
    static constexpr int kPointsToHeight = 4;
    static constexpr double kSampleScale = 0.4;

    explicit FontPageModel(const LOGFONT& font = LOGFONT()) : m_font(font) {}

    // "常规", "加粗", "倾斜", "加粗 倾斜".
    static QStringList StyleNames();
    // The 35 sizes: the Chinese type sizes, then the point sizes.
    static QStringList SizeNames();
    // The point size an entry of SizeNames stands for; 0 out of range.
    static int SizePoints(int index);

    // The entries the page selects when it opens: the first face that begins
    // with the face name (-1 when none), the style of weight and slant, the
    // first size that begins with lfHeight / 4 (-1 when none).
    int FaceIndex(const QStringList& faces) const;
    int StyleIndex() const;
    int SizeIndex() const;

    void ChooseFace(const QString& face);
    // -1 (no entry) counts as "常规".
    void ChooseStyle(int index);
    // -1 changes nothing.
    void ChooseSize(int index);

    const LOGFONT& Font() const { return m_font; }
    // The sample's font: the height x 0.4, cut toward zero.
    LOGFONT SampleFont() const;

private:
    LOGFONT m_font;
};
