/*
 * Runs a three-page wizard whose pages sit in a QStackedWidget while CCalibrationWizardModel holds
 * the page number and the entered texts. DoModal fills the model and the edits before the window
 * opens. Each move goes the same way: UpdateData(true) copies the edits into the model, the
 * model's Back or Next decides, Moved shows a refusal, and ShowPage brings the stack and the
 * buttons into line with the model. A printed test sheet leads into OnNext, so it counts as a move
 * too.
 */
#include "printing/CMarginWizardDlg.h"

#include "controls/CNumberEdit.h"
#include "platform/Messages.h"
#include "printing/CBillPrinter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The measuring page's picture: the corner of the test sheet with its two
// lines and dimension marks, drawn from the sheet itself.
class SheetCorner : public QWidget {
public:
    explicit SheetCorner(QWidget* parent) : QWidget(parent) { setFixedSize(kSide, kSide); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        // Sheet coordinates are in 0.1 mm, so 180 pixels over 330 units give about 0.545 pixel per
        // unit: a point 20 mm in (200) lands near pixel 109. The cast keeps the division from
        // truncating to 0.
        const double scale = double(kSide) / kShownExtent;
        for (const CalibrationSheet::Segment& s : CalibrationSheet::Segments())
            painter.drawLine(QPointF(s.x1 * scale, s.y1 * scale), QPointF(s.x2 * scale, s.y2 * scale));
        // Only one-character texts are drawn; longer ones on the sheet are left out of the
        // picture. The 20 by 20 box is in pixels and does not scale.
        for (const CalibrationSheet::Text& t : CalibrationSheet::Texts())
            if (t.text.size() == 1)
                painter.drawText(QRectF(t.x * scale, t.y * scale, 20, 20), Qt::AlignLeft | Qt::AlignTop, t.text);
    }

private:
    static constexpr int kSide = 180;
    static constexpr int kShownExtent = 330;  // 0.1 mm of the sheet's corner shown
};

QLabel* WrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

CMarginWizardDlg::CMarginWizardDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("页边距设置向导"));
    auto* outer = new QVBoxLayout(this);
    m_pages = new QStackedWidget(this);
    outer->addWidget(m_pages);

    auto* print = new QWidget(m_pages);
    auto* printLayout = new QVBoxLayout(print);
    printLayout->addWidget(new QLabel(QStringLiteral("1. 请确认连接的打印机。"), print));
    printLayout->addWidget(new QLabel(QStringLiteral("2. 请放入一张A4纸。（参考进纸示范）"), print));
    printLayout->addWidget(new QLabel(QStringLiteral("3. 点击【打印测试】按钮。"), print));
    m_btnPrintTest = new QPushButton(QStringLiteral("打印测试"), print);
    printLayout->addWidget(m_btnPrintTest, 0, Qt::AlignLeft);
    printLayout->addStretch();
    // Pages are added in the order of the model's page numbers, since ShowPage uses CurrentPage as
    // the stack index: 0 prints, 1 measures, 2 takes the numbers.
    m_pages->addWidget(print);

    auto* measure = new QWidget(m_pages);
    auto* measureLayout = new QHBoxLayout(measure);
    measureLayout->addWidget(new SheetCorner(measure));
    measureLayout->addWidget(WrappedLabel(QStringLiteral("请测量打印纸上x和y的距离，精确到0.1mm。"), measure));
    m_pages->addWidget(measure);

    auto* result = new QWidget(m_pages);
    auto* resultLayout = new QGridLayout(result);
    resultLayout->addWidget(
        WrappedLabel(QStringLiteral("把x的测量结果填左边距中，把y的测量结果添到上边距中，单位为mm。"), result), 0, 0, 1, 3);
    m_editX = new CNumberEdit(result);
    m_editY = new CNumberEdit(result);
    resultLayout->addWidget(new QLabel(QStringLiteral("水平方向( X )："), result), 1, 0);
    resultLayout->addWidget(m_editX, 1, 1);
    resultLayout->addWidget(new QLabel(QStringLiteral("毫米"), result), 1, 2);
    resultLayout->addWidget(new QLabel(QStringLiteral("垂直方向( Y )："), result), 2, 0);
    resultLayout->addWidget(m_editY, 2, 1);
    resultLayout->addWidget(new QLabel(QStringLiteral("毫米"), result), 2, 2);
    resultLayout->setRowStretch(3, 1);
    m_pages->addWidget(result);

    m_btnBack = new QPushButton(QStringLiteral("上一步"), this);
    m_btnNext = new QPushButton(CCalibrationWizardModel::kNextText, this);
    m_btnCancel = new QPushButton(QStringLiteral("取消"), this);
    m_btnNext->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnBack);
    buttons->addWidget(m_btnNext);
    buttons->addWidget(m_btnCancel);
    outer->addLayout(buttons);

    connect(m_btnPrintTest, &QPushButton::clicked, this, &CMarginWizardDlg::OnPrintTest);
    connect(m_btnBack, &QPushButton::clicked, this, &CMarginWizardDlg::OnBack);
    connect(m_btnNext, &QPushButton::clicked, this, &CMarginWizardDlg::OnNext);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

CMarginWizardDlg::~CMarginWizardDlg() = default;

int CMarginWizardDlg::DoModal()
{
    // A fresh model for each run, so a wizard opened twice does not start with the page or entries
    // it ended on. m_startX and m_startY are read here, so the caller sets them before DoModal.
    m_model = CCalibrationWizardModel(m_startX, m_startY);
    UpdateData(false);
    ShowPage();
    return RunModal(*this);
}

void CMarginWizardDlg::UpdateData(bool saveAndValidate)
{
    if (saveAndValidate) {
        m_model.m_strX = m_editX->text();
        m_model.m_strY = m_editY->text();
        return;
    }
    m_editX->setText(m_model.m_strX);
    m_editY->setText(m_model.m_strY);
}

void CMarginWizardDlg::ShowPage()
{
    m_pages->setCurrentIndex(m_model.CurrentPage());
    m_btnNext->setText(m_model.NextText());
    m_btnBack->setEnabled(m_model.BackEnabled());
}

bool CMarginWizardDlg::Moved(const std::optional<QString>& error)
{
    if (!error)
        return true;
    ShowMessage(*error, QString(), MB_OK | MB_ICONWARNING);
    return false;
}

void CMarginWizardDlg::OnPrintTest()
{
    QString reason;
    // A failed print keeps the wizard on this page, so the user can put the printer right and try
    // again.
    if (!CalibrationSheet::Print(m_strPrinterName, m_nWizardKind, &reason)) {
        CBillPrinter::ShowPrinterAccessError(m_strPrinterName, reason);
        return;
    }
    OnNext();
}

void CMarginWizardDlg::OnBack()
{
    UpdateData(true);
    // The result is not needed: ShowPage follows the model's page whether or not the move was
    // refused.
    Moved(m_model.Back());
    ShowPage();
}

void CMarginWizardDlg::OnNext()
{
    UpdateData(true);
    // Asked before Next, which may change the page number: with three pages index 2 is the last,
    // and arriving there from index 1 must not count as finishing.
    const bool finishing = m_model.CurrentPage() == CCalibrationWizardModel::kPageCount - 1;
    if (!Moved(m_model.Next()))
        return;
    if (finishing) {
        accept();
        return;
    }
    ShowPage();
}
