/*
 * Builds a widget with a single label that shows a translatable text.
 */
#include "form.h"

#include "kioskwidgetutils.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

Form::Form(QWidget* parent)
    : QWidget(parent)
{
    initKioskForm(this, "Form", 400, 300);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("lbSoundLogo"));
    // The text is looked up under the context "Form", so translations have to be filed there.
    m_label->setText(QCoreApplication::translate("Form", "TextLabel"));
    layout->addWidget(m_label);
}

Form::~Form() = default;

PELMARK_END_NAMESPACE
