#pragma once
// The steps of the calibration wizard without a window: print the test sheet,
// measure it, enter the measured x and y. Finishing hands back the distances
// the user entered; cancelling hands back nothing.

#include <QString>

#include <optional>

class CCalibrationWizardModel {
public:
    static constexpr int kPrintPage = 0;
    static constexpr int kMeasurePage = 1;
    static constexpr int kResultPage = 2;
    static constexpr int kPageCount = 3;

    static const QString kNextText;    // "下一步"
    static const QString kFinishText;  // "完成"

    // x and y are the caller's starting values; the result page shows them
    // plus the nominal 20 mm of the test lines.
    explicit CCalibrationWizardModel(double x = 0.0, double y = 0.0);

    int CurrentPage() const { return m_page; }
    bool BackEnabled() const { return m_page > 0; }
    // The text of the button that moves on: "完成" on the last page.
    QString NextText() const;

    // What the result page's two edits hold.
    QString m_strX;
    QString m_strY;

    // Shows another page. Leaving the result page with a value that is not a
    // number stays there and gives the message to show.
    std::optional<QString> GoTo(int page);
    std::optional<QString> Back();
    // "下一步" moves on; on the last page it finishes (see Finish).
    std::optional<QString> Next();
    // Takes the two entered values as the result; a value that is not a
    // number gives the message and the wizard stays open.
    std::optional<QString> Finish();

    bool Finished() const { return m_result.has_value(); }
    // The measured distances in millimetres, only once finished.
    double X() const { return m_result ? m_result->x : 0.0; }
    double Y() const { return m_result ? m_result->y : 0.0; }

private:
    struct Result {
        double x;
        double y;
    };
    std::optional<QString> CheckResultPage(Result* values) const;

    int m_page = kPrintPage;
    std::optional<Result> m_result;
};
