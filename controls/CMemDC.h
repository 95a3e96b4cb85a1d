#pragma once
// Off-screen drawing over a target context: drawing goes into an image of the
// target's clip box and is copied onto the target, at once, when the CMemDC
// ends, which avoids flicker. A printing target is drawn on directly.

#include "platform/Geometry.h"

#include <QImage>

#include <memory>

class Dc;

class CMemDC {
public:
    // clipBox: the part of target to be drawn, in its logical units.
    CMemDC(Dc& target, const CRect& clipBox);
    ~CMemDC();
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    Dc& operator*() { return *m_pDc; }
    Dc* operator->() { return m_pDc; }
    bool IsOffScreen() const { return m_bMemDC; }
    const CRect& Rect() const { return m_rect; }

private:
    Dc& m_target;
    CRect m_rect;
    bool m_bMemDC;
    QImage m_bitmap;
    std::unique_ptr<Dc> m_pMemory;
    Dc* m_pDc;
};
