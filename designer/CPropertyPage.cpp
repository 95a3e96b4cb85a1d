/*
 * Hands the parent to QWidget and stores the page's caption.
 */
#include "designer/CPropertyPage.h"

CPropertyPage::CPropertyPage(const QString& caption, QWidget* parent) : QWidget(parent), m_strCaption(caption) {}
