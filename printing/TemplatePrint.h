#pragma once
// The template itself on paper, as it is drawn in design mode: page
// background, page border and every part's design look, shifted by the page
// margins and the program printer's offsets. The design-mode preview draws
// the same page on the screen.

#include "platform/Geometry.h"

class CChequeView;
class Dc;
struct PrinterChoice;

namespace TemplatePrint {

// The name of the print job.
extern const char* const kJobName;

// A point in template units (0.1 mm) on a device of dpiX x dpiY: x by the
// horizontal resolution and y by the vertical one, each cut toward zero.
CPoint ToDevice(double x, double y, int dpiX, int dpiY);

// The window origin of the printed template page in template units: the
// printer offsets (mm) less the page margins (cm), each cut toward zero.
CPoint PageOrigin(float offsetX, float offsetY, double leftMarginCm, double topMarginCm);

// Prints the template on a printing context whose page the caller started;
// in any other mode or on a screen context it draws nothing. The context's
// window origin is left at the page origin.
void PrintTemplate(CChequeView& view, Dc& dc);

// Prints the template as one job on the printer of choice: false when the
// printer does not exist or no output file was chosen.
bool PrintTemplateJob(CChequeView& view, const PrinterChoice& choice);

} // namespace TemplatePrint
