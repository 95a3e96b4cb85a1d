#pragma once
// What the attributes and background dialogs hand back about the page's
// background: a colour, or a picture file.

#include "model/CFormDoc.h"

#include <QString>

enum BackgroundKind : int {
    kBackColour = 0,   // "背景色"
    kBackPicture = 1,  // "背景图"
};

struct BackgroundChoice {
    int kind = kBackColour;
    COLORREF colour = CFormDoc::kDefaultBackground;
    // The picture chosen in the dialog; empty keeps the template's own picture.
    QString picture;

    // The dialog opens on the kind the template has, so an OK that touches
    // nothing keeps its picture.
    static BackgroundChoice Of(const CFormDoc& form)
    {
        BackgroundChoice choice;
        choice.kind = form.GetBackground() ? kBackPicture : kBackColour;
        choice.colour = form.m_crBackground;
        return choice;
    }
};
