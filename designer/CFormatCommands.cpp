/*
 * Changes the font or alignment of the selected parts and works out what the format bar should
 * show for them. Each command takes the current part if there is one, otherwise the
 * multi-selection, and with neither it returns without a repaint. A font change reads a copy with
 * GetFont, edits it and writes it back with SetFont, so parts that report no font are left alone.
 * Bold, italic and alignment also update m_format directly, while UpdateFormatBar rebuilds both
 * m_format and m_boxes from the parts.
 */
#include "designer/CFormatCommands.h"

#include "model/CFormDoc.h"
#include "model/IBillView.h"

#include <QList>

namespace {

// Only the exact weight 700 counts as bold. A part of weight 800 is treated as not bold, and the
// bold command sets it to 700.
bool IsBold(const LOGFONT& lf) { return lf.lfWeight == CFormatCommands::kBoldWeight; }
// Whole-number division drops the rest: heights 40 to 43 all read as "10".
QString SizeText(const LOGFONT& lf) { return QString::number(lf.lfHeight / CFormatCommands::kHeightPerSize); }

void InvalidateView()
{
    if (IBillView* view = GetBillView())
        view->Invalidate();
}

// Rewrites the font of each part that has one and for which change says it changed.
template <typename Change>
void ChangeFonts(const QList<CDesignObject*>& parts, Change change)
{
    for (CDesignObject* part : parts) {
        LOGFONT lf;
        // The order matters: change sees the font only after GetFont has filled it. SetFont is
        // skipped for parts that already have the wanted value.
        if (part->GetFont(&lf) && change(lf))
            part->SetFont(lf);
    }
}

} // namespace

// Clears the horizontal bit that is set, then adds the new one; bits above 4 stay. Example: 9 (8 +
// left 1) with centre gives 8, then 8 | 4 = 12. A code without a horizontal bit just gains the new
// one.
int CFormatCommands::WithHorizontalAlign(int code, int bit)
{
    if (code & kAlignLeftBit)
        code &= ~kAlignLeftBit;
    else if (code & kAlignRightBit)
        code &= ~kAlignRightBit;
    else if (code & kAlignCentreBit)
        code &= ~kAlignCentreBit;
    return code | bit;
}

void CFormatCommands::OnBold(CFormDoc& doc)
{
    if (CDesignObject* part = doc.GetCurrentPart()) {
        LOGFONT lf;
        if (!part->GetFont(&lf))
            return;
        // A single part is toggled by its own weight, whatever the button showed, and the button
        // then follows the part.
        const bool bold = !IsBold(lf);
        lf.lfWeight = bold ? kBoldWeight : kNormalWeight;
        m_format.boldChecked = bold;
        part->SetFont(lf);
    } else if (!doc.GetMultiSelection().isEmpty()) {
        // For several parts the button's state decides, not each part's weight, so all parts with
        // a font end up alike. Example: weights 700 and 400 leave the button unchecked; the
        // command checks it, skips the first part and sets the second to 700. This relies on
        // m_format having been refreshed for the present selection.
        m_format.boldChecked = !m_format.boldChecked;
        const bool bold = m_format.boldChecked;
        ChangeFonts(doc.GetMultiSelection(), [bold](LOGFONT& lf) {
            if (IsBold(lf) == bold)
                return false;
            lf.lfWeight = bold ? kBoldWeight : kNormalWeight;
            return true;
        });
    } else {
        return;
    }
    InvalidateView();
}

void CFormatCommands::OnItalic(CFormDoc& doc)
{
    if (CDesignObject* part = doc.GetCurrentPart()) {
        LOGFONT lf;
        if (!part->GetFont(&lf))
            return;
        lf.lfItalic = lf.lfItalic ? 0 : 1;
        m_format.italicChecked = lf.lfItalic;
        part->SetFont(lf);
    } else if (!doc.GetMultiSelection().isEmpty()) {
        m_format.italicChecked = !m_format.italicChecked;
        const std::uint8_t italic = m_format.italicChecked ? 1 : 0;
        ChangeFonts(doc.GetMultiSelection(), [italic](LOGFONT& lf) {
            // Compared as truth values, so an italic flag of 255 equals 1 and such a part is not
            // rewritten.
            if (bool(lf.lfItalic) == bool(italic))
                return false;
            lf.lfItalic = italic;
            return true;
        });
    } else {
        return;
    }
    InvalidateView();
}

void CFormatCommands::OnHorizontalAlign(CFormDoc& doc, int bit)
{
    if (CDesignObject* part = doc.GetCurrentPart()) {
        int code = 0;
        if (!part->GetAlign(&code))
            return;
        code = WithHorizontalAlign(code, bit);
        part->SetAlign(code);
        // Keeping the bar's code in step lets the alignment buttons show the change before the
        // next refresh.
        m_format.alignCode = code;
    } else if (!doc.GetMultiSelection().isEmpty()) {
        for (CDesignObject* p : doc.GetMultiSelection()) {
            int code = 0;
            if (p->GetAlign(&code))
                p->SetAlign(WithHorizontalAlign(code, bit));
        }
        m_format.alignCode = WithHorizontalAlign(m_format.alignCode, bit);
    } else {
        return;
    }
    InvalidateView();
}

// m_boxes is not touched here. The new face makes the next selection snapshot differ, and the
// refresh that follows rebuilds the boxes.
void CFormatCommands::OnFontNameChange(CFormDoc& doc, const QString& face)
{
    if (CDesignObject* part = doc.GetCurrentPart()) {
        LOGFONT lf;
        if (!part->GetFont(&lf))
            return;
        lf.lfFaceName = face;
        part->SetFont(lf);
    } else if (!doc.GetMultiSelection().isEmpty()) {
        ChangeFonts(doc.GetMultiSelection(), [&face](LOGFONT& lf) {
            if (lf.lfFaceName == face)
                return false;
            lf.lfFaceName = face;
            return true;
        });
    } else {
        return;
    }
    InvalidateView();
}

void CFormatCommands::OnFontSizeChange(CFormDoc& doc, const QString& text)
{
    bool ok = false;
    // Accepts whole numbers only, with blanks around them allowed. An empty text or "10.5" fails
    // the conversion, and the parts keep their size.
    const int size = text.trimmed().toInt(&ok);
    if (!ok)
        return;  // no entry chosen
    // Example: "12" becomes height 48, and SizeText turns 48 back into "12".
    const int height = size * kHeightPerSize;
    if (CDesignObject* part = doc.GetCurrentPart()) {
        LOGFONT lf;
        if (!part->GetFont(&lf))
            return;
        lf.lfHeight = height;
        part->SetFont(lf);
    } else if (!doc.GetMultiSelection().isEmpty()) {
        ChangeFonts(doc.GetMultiSelection(), [height](LOGFONT& lf) {
            // Heights are compared exactly, not as the box shows them: a part of height 42 reads
            // as "10", yet choosing 10 still sets it to 40.
            if (lf.lfHeight == height)
                return false;
            lf.lfHeight = height;
            return true;
        });
    } else {
        return;
    }
    InvalidateView();
}

void CFormatCommands::UpdateFormatBar(const CFormDoc& doc)
{
    FormatState& f = m_format;
    // Starts disabled and empty, so a selection without any font clears whatever the boxes showed
    // before.
    FormatBoxes boxes;
    if (const CDesignObject* part = doc.GetCurrentPart()) {
        LOGFONT lf;
        if (part->GetFont(&lf)) {
            f.boldChecked = IsBold(lf);
            f.italicChecked = lf.lfItalic ? 1 : 0;
            f.boldEnabled = f.italicEnabled = 1;
            boxes = FormatBoxes{true, lf.lfFaceName, true, SizeText(lf)};
        } else {
            f.boldChecked = f.boldEnabled = f.italicChecked = f.italicEnabled = 0;
        }
        int code = 0;
        if (part->GetAlign(&code)) {
            f.alignEnabled = 1;
            f.alignCode = code;
        } else {
            f.alignEnabled = f.alignCode = 0;
        }
        m_boxes = boxes;
        return;
    }

    // With several parts, enabled starts at 0 and one part with a font turns it on.
    f.boldEnabled = f.italicEnabled = 0;
    const QList<CDesignObject*>& selection = doc.GetMultiSelection();
    if (selection.isEmpty()) {
        f = FormatState{};
        m_boxes = boxes;
        return;
    }
    f.alignEnabled = 0;
    f.alignCode = 0;
    // Checked starts at 1, and a single part that is not bold or not italic clears it. Parts
    // without a font have no say.
    f.boldChecked = f.italicChecked = 1;
    const LOGFONT* first = nullptr;
    LOGFONT firstFont;
    bool sameName = true;
    bool sameSize = true;
    for (const CDesignObject* part : selection) {
        LOGFONT lf;
        if (part->GetFont(&lf)) {
            if (!lf.lfItalic)
                f.italicChecked = 0;
            if (!IsBold(lf))
                f.boldChecked = 0;
            f.boldEnabled = f.italicEnabled = 1;
            if (!first) {
                // lf ends with each pass of the loop, so the first font is copied to a variable
                // outside it. The pointer then marks that a font to compare with has been found.
                firstFont = lf;
                first = &firstFont;
            } else {
                sameName = sameName && lf.lfFaceName == first->lfFaceName;
                // Sizes are compared as the box would show them, so heights 40 and 42 count as the
                // same "10".
                sameSize = sameSize && SizeText(lf) == SizeText(*first);
            }
        }
        int code = 0;
        if (part->GetAlign(&code)) {
            f.alignEnabled = 1;
            if (f.alignCode == 0)
                f.alignCode = code;
            f.alignCode &= code;
        }
    }
    if (first) {
        boxes.nameEnabled = boxes.sizeEnabled = true;
        // When faces or sizes differ, the box stays enabled with no entry selected, so the user
        // can still choose one value for all parts.
        boxes.name = sameName ? first->lfFaceName : QString();
        boxes.size = sameSize ? SizeText(*first) : QString();
    }
    m_boxes = boxes;
}
