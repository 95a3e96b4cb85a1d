#pragma once
// A bill view for the template tests: a real window for the in-place windows
// and the cursor, the open template, zoom, page offset and scroll position as
// a test sets them, and a log of what the parts asked the view to repaint and
// to mark on its rulers. Registered while it lives.

#include "model/CFormDoc.h"
#include "model/IBillView.h"

#include <QWidget>

#include <memory>
#include <ostream>
#include <vector>

class TestBillView : public IBillView {
public:
    TestBillView() : m_window(std::make_unique<QWidget>()) { SetBillView(this); }
    ~TestBillView() override
    {
        // The parts go before the window that holds their in-place windows.
        m_doc.DeleteContents();
        SetBillView(nullptr);
    }
    TestBillView(const TestBillView&) = delete;
    TestBillView& operator=(const TestBillView&) = delete;

    QWidget* Window() const override { return m_window.get(); }
    CFormDoc* Template() const override { return &m_doc; }
    double Zoom() const override { return m_zoom; }
    int PageOffset() const override { return m_pageOffset; }
    CPoint ScrollPosition() const override { return m_scroll; }
    void Invalidate() override { ++m_invalidations; }
    void InvalidateRect(const CRect& rect) override { m_invalidatedRects.push_back(rect); }
    void MarkRulers(const CRect& rect) override { m_rulerMarks.push_back(rect); }

    CFormDoc& Doc() { return m_doc; }

    double m_zoom = 1.0;
    int m_pageOffset = 0;
    CPoint m_scroll;
    int m_invalidations = 0;
    std::vector<CRect> m_invalidatedRects;
    std::vector<CRect> m_rulerMarks;

private:
    std::unique_ptr<QWidget> m_window;
    mutable CFormDoc m_doc;
};

// A part of a kind whose class is not part of these tests, for the template
// operations that treat parts by their type code alone.
class KindPart : public CDesignObject {
public:
    KindPart(std::uint16_t type, const QString& name, const CRect& screenRect, const QString& text = QString())
        : CDesignObject(screenRect), m_strText(text)
    {
        m_nType = type;
        m_strName = name;
    }
    static inline const CRuntimeClass classKindPart{"KindPart", 1, {}};
    const CRuntimeClass* GetRuntimeClass() const override { return &classKindPart; }
    void Serialize(CArchive& ar) override { SerializeHeader(ar); }
    std::unique_ptr<CDesignObject> Clone() const override { return std::make_unique<KindPart>(*this); }
    QString GetText() const override { return m_strText; }

    QString m_strText;
};

[[maybe_unused]] static void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

[[maybe_unused]] static void PrintTo(const CPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
