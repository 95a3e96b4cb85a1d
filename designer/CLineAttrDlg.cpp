/*
 * Builds and runs one dialog for both the line and the rectangle part; the kind selects the
 * captions and the shape of the sample. RunShapeDialog loads a local LineRectModel from the
 * caller's values, the constructor fills the widgets from it, and OnOK reads them back and lets
 * the model check them. The caller's values are written only after the dialog has closed with OK,
 * so cancelling leaves them unchanged.
 */
#include "designer/CLineAttrDlg.h"

#include "controls/CColorButton.h"
#include "designer/CLineSampleStatic.h"
#include "designer/SheetWidgets.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRegularExpressionValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The model is held by reference and has to outlive the dialog. It must also be loaded beforehand,
// because the widgets take their starting values from it here and nowhere else.
CLineAttrDlg::CLineAttrDlg(LineRectModel& model, int kind, QWidget* parent) : QDialog(parent), m_model(model)
{
    const bool line = kind == CLineSampleStatic::kLine;
    setWindowTitle(line ? QStringLiteral("直线属性") : QStringLiteral("矩形属性"));
    auto* outer = new QVBoxLayout(this);

    auto* basic = new QGroupBox(line ? QStringLiteral("基本属性") : QStringLiteral("线条类型"), this);
    auto* grid = new QGridLayout(basic);
    m_btnColour = new CColorButton(basic);
    m_btnColour->SetColor(m_model.m_crLine);
    m_btnColour->SetTrackSelection(1);
    grid->addWidget(new QLabel(QStringLiteral("线条颜色："), basic), 0, 0);
    grid->addWidget(m_btnColour, 0, 1);
    m_comboWidth = new QComboBox(basic);
    // Entries run from "1" upwards, so index 0 carries the text "1". It is the index, not the
    // number shown, that is passed to SelectWidth.
    for (int i = 1; i <= LineRectModel::kWidthCount; ++i)
        m_comboWidth->addItem(QString::number(i));
    m_comboWidth->setCurrentIndex(m_model.WidthSelection());
    grid->addWidget(new QLabel(QStringLiteral("线条宽度："), basic), 1, 0);
    grid->addWidget(m_comboWidth, 1, 1);
    m_editTabOrder = new QLineEdit(m_model.m_strTabOrder, basic);
    // Lets the user type digits only, and an empty text is accepted as well.
    m_editTabOrder->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), m_editTabOrder));
    grid->addWidget(new QLabel(QStringLiteral("TAB键顺序："), basic), 2, 0);
    grid->addWidget(m_editTabOrder, 2, 1);
    m_checkPrint = new QCheckBox(QStringLiteral("打印"), basic);
    m_checkPrint->setChecked(m_model.m_bPrint);
    grid->addWidget(m_checkPrint, 3, 0, 1, 2);
    m_sample = new CLineSampleStatic(basic);
    m_sample->m_crColor = m_model.m_crLine;
    m_sample->m_nWidth = std::int16_t(m_model.SampleWidth());
    m_sample->m_nKind = std::int16_t(kind);
    grid->addWidget(m_sample, 0, 2, 4, 1);
    outer->addWidget(basic);

    auto* place = new QGroupBox(QStringLiteral("位置"), this);
    auto* placeGrid = new QGridLayout(place);
    static const char* const kLineLabels[] = {"端点1(X):", "端点1(Y)：", "端点2(x)：", "端点2(Y)："};
    static const char* const kRectLabels[] = {"左边距：", "上边距：", "宽度：", "高度："};
    // Places the four fields in two rows, stepping two grid columns per field: i = 3 goes to row
    // 1, column 2. The index ties together caption, model text and edit box, so all three must
    // keep the same order (X1, Y1, X2, Y2 or left, top, width, height).
    for (int i = 0; i < 4; ++i)
        m_editPosition[i] = SheetWidgets::AddMeasureEdit(placeGrid, i / 2, (i % 2) * 2,
                                                         QString::fromUtf8(line ? kLineLabels[i] : kRectLabels[i]),
                                                         m_model.m_position.m_texts.value(i), place);
    outer->addWidget(place);

    const SheetWidgets::ButtonRow buttons = SheetWidgets::MakeButtonRow(this);
    m_btnOK = buttons.ok;
    m_btnCancel = buttons.cancel;
    outer->addWidget(buttons.row);

    // Connected last on purpose. Adding the first width entry already emits currentIndexChanged,
    // which would overwrite the model's width and reach m_sample before it exists.
    connect(m_btnOK, &QPushButton::clicked, this, &CLineAttrDlg::OnOK);
    connect(m_comboWidth, &QComboBox::currentIndexChanged, this, &CLineAttrDlg::OnWidthChanged);
    connect(m_btnColour, &CColorButton::SelEndOk, this, &CLineAttrDlg::OnColourChanged);
    connect(m_btnColour, &CColorButton::SelChange, this, &CLineAttrDlg::OnColourChanged);
}

CLineAttrDlg::~CLineAttrDlg() = default;

// The model takes the new width at once because SampleWidth is read from it for the sample. That
// is only the dialog's working copy, so a later cancel discards it.
void CLineAttrDlg::OnWidthChanged(int index)
{
    m_model.SelectWidth(index);
    m_sample->m_nWidth = std::int16_t(m_model.SampleWidth());
    m_sample->update();
}

// Only the sample changes here. The model receives the colour in OnOK, once the checks have
// passed.
void CLineAttrDlg::OnColourChanged()
{
    m_sample->m_crColor = m_btnColour->GetColor();
    m_sample->update();
}

// All texts, the print switch and the width go into the model before Apply, since Apply works on
// the model and not on the widgets.
void CLineAttrDlg::OnOK()
{
    SheetWidgets::ReadPositionGroup(m_model.m_position, m_editPosition, 4);
    m_model.m_strTabOrder = m_editTabOrder->text();
    m_model.m_bPrint = m_checkPrint->isChecked();
    m_model.SelectWidth(m_comboWidth->currentIndex());
    const QString message = m_model.Apply();
    // An empty message means the input passed. Otherwise the dialog stays open with the typed
    // texts still in place, so the user can correct them.
    if (!message.isEmpty()) {
        SheetWidgets::ShowCheckMessage(message, this);
        return;
    }
    m_model.m_crLine = m_btnColour->GetColor();
    accept();
}

namespace {

// Serves both property types through the model's Load and Save. The model lives on this stack
// frame and is declared before the dialog, so it is destroyed after it.
template <class Values> bool RunShapeDialog(Values& values, int kind)
{
    LineRectModel model;
    model.Load(values);
    CLineAttrDlg dialog(model, kind);
    if (RunModal(dialog) != IDOK)
        return false;
    // Reached only after OK, that is, after Apply has accepted the input.
    model.Save(values);
    return true;
}

} // namespace

bool RunLineDialog(LineProperties& values) { return RunShapeDialog(values, CLineSampleStatic::kLine); }

bool RunRectDialog(RectProperties& values) { return RunShapeDialog(values, CLineSampleStatic::kRectangle); }
