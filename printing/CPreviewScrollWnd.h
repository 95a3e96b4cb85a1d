#pragma once
// The scrolling area of the print preview. It owns the page window and moves
// it about when scrolled; nothing is scrolled by pixels. The bars follow
// PreviewRules.

#include "platform/Geometry.h"
#include "printing/PreviewRules.h"

#include <QWidget>

class CPreviewPage;
class QScrollBar;

class CPreviewScrollWnd : public QWidget {
    Q_OBJECT

public:
    explicit CPreviewScrollWnd(QWidget* parent = nullptr);

    // Takes the page: placed at (5, 5) at its size at 100 %.
    void SetPage(CPreviewPage* page);
    CPreviewPage* Page() const { return m_page; }
    // The page at a new size, keeping its top left corner.
    void ResizePage(CSize size);
    CSize ContentSize() const { return m_content; }
    // The area the page is seen in (without the bars).
    CSize ClientSize() const;
    QScrollBar* HorizontalBar() const { return m_hbar; }
    QScrollBar* VerticalBar() const { return m_vbar; }

    void UpdateScrollBars();
    // A scroll step on one bar (QAbstractSlider actions).
    void OnScroll(Qt::Orientation orientation, int action);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceBars();

    CPreviewPage* m_page = nullptr;   // a child
    CSize m_content;
    QScrollBar* m_hbar;
    QScrollBar* m_vbar;
    bool m_updating = false;
};
