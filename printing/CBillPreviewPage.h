#pragma once
// The bill at the template's size, drawn as it prints: every part's static
// look and then its printed data, on a screen context, so nothing goes to
// the print log.

#include "printing/CPreviewPage.h"

class CBillPreviewPage : public CPreviewPage {
    Q_OBJECT

public:
    explicit CBillPreviewPage(CFormDoc& form, QWidget* parent = nullptr);

    CSize GetPageSize() const override;
    void Draw(Dc& dc) override;
};
