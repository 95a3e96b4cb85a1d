#pragma once
// What the in-place windows of the edit and amount parts need of the bill
// view while a bill is filled in: the part-changed notice and the background
// picture that a transparent window shows through. The view implements it
// and registers itself with SetFillView; while none is registered no notice
// goes out and transparent windows show no picture.

#include <QImage>
#include <QString>

class CDesignObject;

class IFillView {
public:
    virtual ~IFillView() = default;

    // A part's value changed; text is its new value (empty for none). The view
    // calls SetValue(part, text, kPartChangedMessage) of every part of the
    // open template in list order, so that formulas naming it recompute.
    virtual void PartChanged(CDesignObject* part, const QString& text) = 0;

    // The template's background picture as the view paints it at the current
    // zoom, its top-left corner at the page's; a null image when there is none.
    virtual QImage BackgroundPicture() const = 0;
};

IFillView* GetFillView();
void SetFillView(IFillView* view);
