#pragma once
// The toolbar of the batch-printing grid window: the program's skinned toolbar.

#include "controls/CExtToolBar.h"

class CGridToolBar : public CExtToolBar {
    Q_OBJECT
public:
    using CExtToolBar::CExtToolBar;
};
