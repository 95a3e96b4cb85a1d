/*
 * Fills the face, style and size lists, selects the entries matching the loaded font and keeps a
 * sample label in step with them. A choice travels from the list's signal into the model, and
 * UpdateSample then reads the resulting font back from the model rather than from the lists. The
 * signals are connected after the first selection, so opening the page does not count as a choice.
 */
#include "designer/CPropertyFontPage.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <cstdlib>

CPropertyFontPage::CPropertyFontPage(const LOGFONT& font, QWidget* parent)
    : CPropertyPage(QStringLiteral("字体"), parent), m_model(font)
{
    m_cmbFace = new QComboBox(this);
    m_cmbStyle = new QComboBox(this);
    m_cmbSize = new QComboBox(this);
    QStringList faces;
    for (const QString& family : QFontDatabase::families()) {
        if (!faces.contains(family))
            faces.append(family);
    }
    // Sort before asking for the face index: FaceIndex searches this list, and its result must be
    // the row the combo box shows.
    faces.sort();
    m_cmbFace->addItems(faces);
    m_cmbStyle->addItems(FontPageModel::StyleNames());
    m_cmbSize->addItems(FontPageModel::SizeNames());
    m_cmbFace->setCurrentIndex(m_model.FaceIndex(faces));
    m_cmbStyle->setCurrentIndex(m_model.StyleIndex());
    m_cmbSize->setCurrentIndex(m_model.SizeIndex());

    m_lblSample = new QLabel(QStringLiteral("Example 字体实例"), this);
    m_lblSample->setAlignment(Qt::AlignCenter);
    // A label paints its palette's Window colour only with background filling on; without it the
    // white below would not show.
    m_lblSample->setAutoFillBackground(true);
    QPalette palette = m_lblSample->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    m_lblSample->setPalette(palette);
    m_lblSample->setMinimumHeight(80);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("字体："), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("字形："), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("字号："), this), 0, 2);
    grid->addWidget(m_cmbFace, 1, 0);
    grid->addWidget(m_cmbStyle, 1, 1);
    grid->addWidget(m_cmbSize, 1, 2);
    auto* preview = new QGroupBox(QStringLiteral("预览"), this);
    auto* previewLayout = new QVBoxLayout(preview);
    previewLayout->addWidget(m_lblSample);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(preview, 1);

    connect(m_cmbFace, &QComboBox::currentTextChanged, this, [this](const QString& face) {
        m_model.ChooseFace(face);
        UpdateSample();
    });
    connect(m_cmbStyle, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_model.ChooseStyle(index);
        UpdateSample();
    });
    connect(m_cmbSize, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_model.ChooseSize(index);
        UpdateSample();
    });
    UpdateSample();
}

void CPropertyFontPage::UpdateSample()
{
    const LOGFONT sample = m_model.SampleFont();
    QFont font(sample.lfFaceName);
    // A LOGFONT height may be negative, while setPixelSize needs a positive number, so -16 becomes
    // 16 pixels. A height of 0 leaves QFont's default size.
    if (sample.lfHeight != 0)
        font.setPixelSize(std::abs(sample.lfHeight));
    // Integer division drops the weight to a whole hundred: 650 becomes 600 and shows as normal,
    // 700 shows as bold.
    font.setWeight(QFont::Weight(sample.lfWeight / 100 * 100 >= 700 ? QFont::Bold : QFont::Normal));
    font.setItalic(sample.lfItalic != 0);
    m_lblSample->setFont(font);
    m_lblSample->update();
}
