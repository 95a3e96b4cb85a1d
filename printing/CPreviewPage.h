#pragma once
// The page window of the print preview: white, with a border, sized to the
// page at the zoom. The kinds say how large their page is and draw it.

#include "platform/Geometry.h"

#include <QWidget>

class CFormDoc;
class Dc;

class CPreviewPage : public QWidget {
    Q_OBJECT

public:
    // The page's window id inside the scrolling container.
    static constexpr int kPaneId = 59648;

    explicit CPreviewPage(CFormDoc& form, QWidget* parent = nullptr);

    // The page in 0.1 mm.
    virtual CSize GetPageSize() const = 0;
    // Draws the page on dc, mapped so that one logical unit is a pixel at 100 %.
    virtual void Draw(Dc& dc) = 0;

    // The page at 100 % in pixels (0.4 per 0.1 mm).
    CSize SizeAt100() const;
    double Zoom() const { return m_dZoom; }
    void SetZoom(double zoom) { m_dZoom = zoom; }
    CFormDoc& Template() const { return m_form; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CFormDoc& m_form;
    double m_dZoom = 1.0;
};
