#include "model/CCheckButton.h"

#include "controls/SystemLook.h"
#include "model/CDesignCheckBox.h"
#include "model/CFormDoc.h"
#include "model/IBillView.h"
#include "model/InputFieldLook.h"
#include "model/SymbolGlyphs.h"

#include <QPainter>

namespace {

constexpr int kDecipointsPerPixel = 10;
constexpr unsigned kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

CFormDoc* BillTemplate()
{
    const IBillView* view = GetBillView();
    return view ? view->Template() : nullptr;
}

} // namespace

CCheckButton::CCheckButton(QWidget* parent, int controlId)
    : QAbstractButton(parent)
    , m_strGlyphFont(CDesignCheckBox::kDefaultGlyphFont)
    , m_crReadOnlyBk(SystemLook::GetSysColor(SystemLook::COLOR_BTNFACE))
    , m_nControlId(controlId)
{
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, &CCheckButton::OnClicked);
}

void CCheckButton::DrawItem(Dc& dc, const CRect& item)
{
    QString face, glyph;
    if (!CDesignCheckBox::SplitGlyphFont(m_strGlyphFont, face, glyph))
        return;
    LOGFONT font;
    font.lfHeight = PointFontHeight(height() * kDecipointsPerPixel);
    font.lfFaceName = face;
    dc.FillSolidRect(item, m_bReadOnly ? m_crReadOnlyBk : m_crBk);
    const COLORREF oldColour = dc.SetTextColor(m_crGlyph);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    if (m_nState)
        DrawGlyphText(dc, font, glyph, item, kCentred);
    DrawSunkenEdge(dc, item);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColour);
}

void CCheckButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Dc dc(painter);
    DrawItem(dc, CRect(0, 0, width(), height()));
}

void CCheckButton::OnClicked()
{
    if (m_bReadOnly)
        return;
    m_nState = m_nState ? 0 : 1;
    if (CFormDoc* doc = BillTemplate())
        if (auto* part = dynamic_cast<CDesignCheckBox*>(doc->FindObject(m_strPartName)))
            part->m_nCurState = m_nState;
    UncheckGroup();
    update();
}

void CCheckButton::UncheckGroup()
{
    if (m_strGroup.isEmpty() || !m_nState)
        return;
    CFormDoc* doc = BillTemplate();
    if (!doc)
        return;
    for (int i = 0; i < doc->GetCount(); ++i) {
        auto* box = dynamic_cast<CDesignCheckBox*>(doc->GetObjectAt(i));
        if (!box || box->m_nType != kKindCheckBox || box->m_strName == m_strPartName || box->m_strGroup.isEmpty() ||
            box->m_strGroup != m_strGroup || !box->m_nCurState)
            continue;
        box->m_nCurState = 0;
        if (CCheckButton* button = box->Button()) {
            button->m_nState = 0;
            button->update();
        }
    }
}
