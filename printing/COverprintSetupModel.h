#pragma once
// What the overprint setup "套打设置" shows and returns, without a window: the
// printer, its feed and text direction (one of four combinations for a
// printer outside the library, the feed alone for a library model), the
// alignment and the offsets of the current feed as read from the two
// settings files, shown as the distance from the form's edge (stored value
// plus 20 mm). It writes no file itself.

#include <QString>

class COverprintSetupModel {
public:
    // The printer was chosen: reads its driver, whether the library knows
    // it, the offsets and alignment of the current feed (from the library
    // for a library model, else from printer.ini) and the text direction
    // (printer.ini's Formfeed, non-zero counts as reversed).
    void PrinterChosen();
    // One of the feed radios was clicked: the offsets and alignment of the
    // newly chosen feed; the feed and text direction follow the option.
    void FeedClicked();
    // "套打": the feed (and text direction) the user chose; sets m_bPrint.
    void Overprint();
    // The parameter wizard returned a model with its feed, text direction
    // and alignment: that model's library offsets of the feed are shown.
    void ApplyWizard(const QString& model, int feed, int formfeed, int box);
    // The calibration wizard starts from the stored offsets of the current
    // feed (without the 20 mm) and its measured distances are shown.
    void CalibrationStart(double& x, double& y) const;
    void ApplyCalibration(double x, double y);

    QString m_strPrinterName;
    QString m_strDriver;
    bool m_bLibrary = false;
    int m_nFeed = 0;       // 0 upright, 1 sideways
    int m_nFormfeed = 0;   // 0 upright text, 1 reversed
    int m_nOption = 0;     // text direction + 2 x feed: "纵向进纸文字正向" ... "横向进纸文字反向"
    int m_nFeedIndex = 0;  // "纵向进纸" / "横向进纸", for a library model
    int m_nBox = 0;        // "居中", "居左", "居右"
    QString m_strX;
    QString m_strY;
    bool m_bPrint = false;

    // The library's pictures of the model, full paths in the program's
    // picture folder ("" when none).
    QString m_strUprightPicture;
    QString m_strSidewaysPicture;

private:
    void ReadFeed(int feed);
};
