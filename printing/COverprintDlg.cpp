/*
 * Runs the modal dialog in which the user picks the printer and the feed for an overprint. DoModal
 * fills the controls once through OnInitDialog and then enters the modal loop. A printer choice
 * travels from the controls into m_strPrinterName, COverprintModel configures that printer if
 * needed and works out an OverprintDisplay, and Refresh copies the result to the widgets. The
 * model decides on texts and enabled buttons, while the code here owns the widgets and the hover
 * cursor. The members lag behind the controls until UpdateData(true) runs, so handlers that need
 * the printer call it first.
 */
#include "printing/COverprintDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtGroupBox.h"
#include "controls/CExtRadioButton.h"
#include "core/PrinterSettings.h"
#include "platform/Messages.h"
#include "printing/CFeedDemoDlg.h"
#include "printing/CPictureStatic.h"
#include "printing/CPrinterConfigDlg.h"
#include "printing/CPrinterParamsDlg.h"
#include "printing/FeedPictures.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

constexpr int kGroupTopMargin = 20;
constexpr int kGroupSideMargin = 12;
constexpr int kPictureWidth = 120;
constexpr int kPictureHeight = 90;
const QColor kNoteColour(255, 0, 0);

QLabel* WrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// A picture and the generic one in its place, one of them shown.
void ShowPicture(CPictureStatic* picture, QLabel* generic, const QString& path)
{
    // An empty path is how the model says that the library has no picture for this feed.
    if (path.isEmpty()) {
        picture->hide();
        generic->show();
        return;
    }
    // Comparing paths first avoids loading the same picture again when a refresh does not change
    // it.
    if (picture->GetPicturePath() != path)
        picture->SetPicture(path);
    picture->show();
    generic->hide();
}

} // namespace

COverprintDlg::COverprintDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("套打"));
    // Without tracking, Qt sends move events only while a button is held, and mouseMoveEvent could
    // not notice the mouse leaving a picture.
    setMouseTracking(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 10, 12, 10);

    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(new QLabel(QStringLiteral("打印机："), this));
    m_comboPrinter = new CExtComboBox(this);
    m_comboPrinter->setEditable(false);
    printerRow->addWidget(m_comboPrinter, 1);
    outer->addLayout(printerRow);

    m_groupFeed = new CExtGroupBox(COverprintModel::kGroupText, this);
    m_radioUpright = new CExtRadioButton(QStringLiteral("正向进纸"), m_groupFeed);
    m_radioSideways = new CExtRadioButton(QStringLiteral("侧向进纸"), m_groupFeed);
    m_bmpUpright = new QLabel(m_groupFeed);
    m_bmpUpright->setPixmap(GenericFeedPicture(false));
    m_bmpSideways = new QLabel(m_groupFeed);
    m_bmpSideways->setPixmap(GenericFeedPicture(true));
    m_picUpright = new CPictureStatic(m_groupFeed);
    m_picSideways = new CPictureStatic(m_groupFeed);
    // The library pictures start hidden, so the generic ones show until Refresh finds a path.
    for (CPictureStatic* picture : {m_picUpright, m_picSideways}) {
        picture->setFixedSize(kPictureWidth, kPictureHeight);
        picture->hide();
        connect(picture, &CPictureStatic::PictureHover, this, &COverprintDlg::OnPictureHover);
    }
    auto* feed = new QGridLayout(m_groupFeed);
    feed->setContentsMargins(kGroupSideMargin, kGroupTopMargin, kGroupSideMargin, kGroupSideMargin);
    feed->addWidget(m_radioUpright, 0, 0);
    feed->addWidget(m_radioSideways, 0, 1);
    // The generic label and the library picture share one grid cell; ShowPicture keeps one of the
    // two visible, so they do not overlap.
    feed->addWidget(m_bmpUpright, 1, 0);
    feed->addWidget(m_picUpright, 1, 0);
    feed->addWidget(m_bmpSideways, 1, 1);
    feed->addWidget(m_picSideways, 1, 1);
    outer->addWidget(m_groupFeed);

    m_staticNote = new QLabel(QStringLiteral("打印机说明"), this);
    QPalette notePalette = m_staticNote->palette();
    notePalette.setColor(QPalette::WindowText, kNoteColour);
    m_staticNote->setPalette(notePalette);
    outer->addWidget(m_staticNote);
    m_staticStatus = WrappedLabel(QString(), this);
    outer->addWidget(m_staticStatus);
    m_staticQuestions = WrappedLabel(COverprintModel::kQuestionsText, this);
    outer->addWidget(m_staticQuestions);

    m_btnPrinterSetup = new CExtButton(QStringLiteral("打印机设置"), this);
    m_btnDemo = new CExtButton(QStringLiteral("参考示范"), this);
    m_btnLibrary = new CExtButton(QStringLiteral("内置打印机参考"), this);
    m_btnOverprint = new CExtButton(QStringLiteral("套打"), this);
    m_btnCancel = new CExtButton(QStringLiteral("取消"), this);
    m_btnOverprint->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_btnPrinterSetup);
    buttons->addWidget(m_btnDemo);
    buttons->addWidget(m_btnLibrary);
    buttons->addStretch();
    buttons->addWidget(m_btnOverprint);
    buttons->addWidget(m_btnCancel);
    outer->addLayout(buttons);

    // The activated signal comes from a user's choice and not from setCurrentIndex, which is why
    // OnInitDialog calls OnSelChangePrinter itself.
    connect(m_comboPrinter, &QComboBox::activated, this, &COverprintDlg::OnSelChangePrinter);
    connect(m_btnOverprint, &QPushButton::clicked, this, &COverprintDlg::OnOverprint);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnPrinterSetup, &QPushButton::clicked, this, &COverprintDlg::OnPrinterSetup);
    connect(m_btnDemo, &QPushButton::clicked, this, &COverprintDlg::OnFeedDemo);
    connect(m_btnLibrary, &QPushButton::clicked, this, &COverprintDlg::OnPrinterLibrary);
}

COverprintDlg::~COverprintDlg() = default;

int COverprintDlg::DoModal()
{
    OnInitDialog();
    return RunModal(*this);
}

void COverprintDlg::OnInitDialog()
{
    // A second DoModal on the same object keeps the printer list, the selection and the feed of
    // the first run.
    if (m_bInitialised)
        return;
    m_bInitialised = true;
    // The radios must take m_nFeed before OnSelChangePrinter below, because that reads them back
    // and would otherwise overwrite the caller's feed with kFeedNone.
    UpdateData(false);
    const QStringList printers = EnumPrinterNames();
    m_comboPrinter->clear();
    m_comboPrinter->addItems(printers);
    // The caller's m_strPrinterName is used here, before OnSelChangePrinter replaces it with the
    // selected entry. Index -1 leaves the combo without a selection.
    m_comboPrinter->setCurrentIndex(
        COverprintModel::InitialSelection(printers, m_strPrinterName, DefaultPrinterName()));
    OnSelChangePrinter();
    // These hides come after the first refresh, which may just have shown the demo button. A later
    // Refresh can show that button again, but it does not touch the note.
    m_staticNote->hide();
    m_btnDemo->hide();
}

// With true the controls are copied into the members, with false m_nFeed is copied to the radios.
// The printer is not written back in the false direction; OnInitDialog selects it by index.
void COverprintDlg::UpdateData(bool saveAndValidate)
{
    if (saveAndValidate) {
        // No selection gives an empty name, which the model takes as having no printer.
        m_strPrinterName = m_comboPrinter->currentIndex() >= 0 ? m_comboPrinter->currentText() : QString();
        if (m_radioUpright->GetCheck())
            m_nFeed = kFeedIndexUpright;
        else if (m_radioSideways->GetCheck())
            m_nFeed = kFeedIndexSideways;
        else
            m_nFeed = kFeedNone;
        return;
    }
    // With kFeedNone both comparisons fail and neither radio is checked.
    m_radioUpright->SetCheck(m_nFeed == kFeedIndexUpright ? 1 : 0);
    m_radioSideways->SetCheck(m_nFeed == kFeedIndexSideways ? 1 : 0);
}

// Configuring must come before Refresh, which reads the printer's settings and would otherwise
// report a newly chosen printer as it was before.
void COverprintDlg::OnSelChangePrinter()
{
    UpdateData(true);
    COverprintModel::ConfigurePrinter(m_strPrinterName);
    Refresh();
}

void COverprintDlg::Refresh()
{
    const OverprintDisplay d = COverprintModel::Refresh(m_strPrinterName);
    ShowPicture(m_picUpright, m_bmpUpright, d.uprightPicture);
    ShowPicture(m_picSideways, m_bmpSideways, d.sidewaysPicture);
    m_groupFeed->SetText(d.groupText);
    m_staticStatus->setText(d.statusText);
    m_staticQuestions->setVisible(d.showQuestions);
    m_btnDemo->setVisible(d.showDemo);
    m_btnOverprint->setEnabled(d.enableOverprint);
    m_btnPrinterSetup->setEnabled(d.enablePrinterSetup);
    // Without a printer the value is nullopt, and dereferencing it would be undefined, hence the
    // test.
    if (d.enableSideways)
        m_radioSideways->setEnabled(*d.enableSideways);
}

void COverprintDlg::OnOverprint()
{
    // The caller reads the printer and the feed from the members after the dialog closes, so they
    // are stored before accept.
    UpdateData(true);
    accept();
}

void COverprintDlg::OnPrinterSetup()
{
    UpdateData(true);
    CPrinterConfigDlg dlg(this);
    // Settings are kept per driver name, so two printers with the same driver share one section.
    dlg.m_strSection = PrinterDriverName(m_strPrinterName);
    dlg.m_strPrinterName = m_strPrinterName;
    // A confirmed configuration may change the alignment, and with it the status text and the
    // enabled buttons. After a cancel the display stays as it is.
    if (dlg.DoModal() == IDOK)
        Refresh();
}

void COverprintDlg::OnFeedDemo()
{
    CFeedDemoDlg dlg(this);
    dlg.DoModal();
}

void COverprintDlg::OnPrinterLibrary()
{
    // The library changes nothing of this printer's settings: no refresh.
    CPrinterParamsDlg dlg(this);
    dlg.DoModal();
}

void COverprintDlg::OnPictureHover(int hover)
{
    // Any non-zero hover value counts as 1, so the member works as a plain flag for
    // mouseMoveEvent.
    m_nPictureHover = hover != 0 ? 1 : 0;
    ApplyHoverCursor({m_picUpright, m_picSideways}, m_nPictureHover != 0);
}

void COverprintDlg::mouseMoveEvent(QMouseEvent* event)
{
    // The mouse is over the dialog itself, not over a picture.
    if (m_nPictureHover)
        OnPictureHover(0);
    // The base class still gets the event after the hover state has been reset.
    CExtDialog::mouseMoveEvent(event);
}
