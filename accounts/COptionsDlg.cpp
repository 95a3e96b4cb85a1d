#include "accounts/COptionsDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtCheckBox.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtGroupBox.h"
#include "controls/CExtRadioButton.h"
#include "platform/Messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// Room for the group box's caption band above its controls.
constexpr int kGroupTopMargin = 18;
constexpr int kGroupMargin = 10;

QVBoxLayout* GroupLayout(CExtGroupBox* group)
{
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(kGroupMargin, kGroupTopMargin, kGroupMargin, kGroupMargin);
    return layout;
}
} // namespace

COptionsDlg::COptionsDlg(QWidget* parent)
    : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("选项"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 10, 12, 10);

    auto* chequeBook = new CExtGroupBox(QStringLiteral("支票簿"), this);
    auto* chequeLayout = GroupLayout(chequeBook);
    m_pAutoPosting = new CExtCheckBox(QStringLiteral("支票打印后自动记账"), chequeBook);
    m_pCompletionWindow = new CExtCheckBox(QStringLiteral("记账时弹出窗口补填数据"), chequeBook);
    m_pLastFourDigits = new CExtCheckBox(QStringLiteral("只登记后四位结算号"), chequeBook);
    for (CExtCheckBox* box : {m_pAutoPosting, m_pCompletionWindow, m_pLastFourDigits})
        chequeLayout->addWidget(box);
    outer->addWidget(chequeBook);

    auto* presetData = new CExtGroupBox(QStringLiteral("预置数据"), this);
    auto* presetLayout = GroupLayout(presetData);
    const QString ruleTexts[] = {QStringLiteral("弹出提示"), QStringLiteral("自动添加"), QStringLiteral("不自动添加")};
    for (size_t rule = 0; rule < m_ruleButtons.size(); ++rule) {
        m_ruleButtons[rule] = new CExtRadioButton(ruleTexts[rule], presetData);
        presetLayout->addWidget(m_ruleButtons[rule]);
    }
    outer->addWidget(presetData);

    auto* period = new CExtGroupBox(QStringLiteral("会计期间"), this);
    auto* periodLayout = new QHBoxLayout(period);
    periodLayout->setContentsMargins(kGroupMargin, kGroupTopMargin, kGroupMargin, kGroupMargin);
    periodLayout->addWidget(new QLabel(QStringLiteral("结账日期:"), period));
    m_pPeriod = new CExtComboBox(period);
    periodLayout->addWidget(m_pPeriod, 1);
    outer->addWidget(period);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_pOk = new CExtButton(QStringLiteral("确定"), this);
    m_pOk->setDefault(true);
    m_pCancel = new CExtButton(QStringLiteral("取消"), this);
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);
    outer->addLayout(buttons);
    connect(m_pOk, &QPushButton::clicked, this, &COptionsDlg::OnOK);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);

    m_pAutoPosting->SetCheck(m_model.m_nIsJiZhang);
    m_pCompletionWindow->SetCheck(m_model.m_nPopJiZhangWnd);
    m_pLastFourDigits->SetCheck(m_model.m_nJieSuanHao);
    // A stored rule outside the three selects none.
    if (m_model.m_nRule >= COptionsModel::kRuleAsk && m_model.m_nRule <= COptionsModel::kRuleDoNotAdd)
        m_ruleButtons[size_t(m_model.m_nRule)]->SetCheck(1);
    m_pPeriod->addItems(COptionsModel::PeriodEntries());
    m_pPeriod->setCurrentIndex(m_model.m_nPeriodEntry);

    // Only the preset-data rule may be changed here.
    for (QWidget* control : {static_cast<QWidget*>(m_pAutoPosting), static_cast<QWidget*>(m_pCompletionWindow),
                             static_cast<QWidget*>(m_pLastFourDigits), static_cast<QWidget*>(m_pPeriod)})
        control->setEnabled(false);
}

COptionsDlg::~COptionsDlg() = default;

int COptionsDlg::SelectedRule() const
{
    for (size_t rule = 0; rule < m_ruleButtons.size(); ++rule) {
        if (m_ruleButtons[rule]->GetCheck())
            return int(rule);
    }
    return kNoRule;
}

void COptionsDlg::OnOK()
{
    COptionsModel shown = m_model;
    shown.m_nIsJiZhang = m_pAutoPosting->GetCheck();
    shown.m_nPopJiZhangWnd = m_pCompletionWindow->GetCheck();
    shown.m_nJieSuanHao = m_pLastFourDigits->GetCheck();
    // With no rule selected the stored rule stays.
    if (const int rule = SelectedRule(); rule != kNoRule)
        shown.m_nRule = rule;
    shown.m_nPeriodEntry = m_pPeriod->currentIndex() < 0 ? COptionsModel::kNoEntry : m_pPeriod->currentIndex();
    if (!shown.Save()) {
        ShowMessage(QStringLiteral("选项未能保存：无法写入文件“%1”。请检查该文件及其所在文件夹是否可写，然后再试。")
                        .arg(shown.FilePath()),
                    QString(), MB_OK | MB_ICONERROR, this);
        return;
    }
    m_model = shown;
    accept();
}
