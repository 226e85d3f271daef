/*
 * Builds a frame whose single inner group box fills the whole widget, as the layout has neither
 * margins nor spacing.
 */
#include "groupbox.h"

#include "kioskwidgetutils.h"

#include <QGroupBox>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

GroupBox::GroupBox(const QString& name, QWidget* parent)
    : QWidget(parent)
{
    initKioskForm(this, "GroupBox", 496, 381);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_box = new QGroupBox(this);
    m_box->setObjectName(QStringLiteral("groupBoxContainer"));
    m_box->setStyleSheet(QStringLiteral("#groupBoxContainer{\n\tborder : 1px solid black;\n}"));
    m_box->setTitle(QString());
    layout->addWidget(m_box);
    // The box ends up with the caller's name; the one set above serves only during construction.
    m_box->setObjectName(name);
}

GroupBox::~GroupBox() = default;

PELMARK_END_NAMESPACE
