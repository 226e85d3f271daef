/*
 * Builds a widget filled edge to edge by one label, which is given no text or picture here.
 */
#include "customimage.h"

#include "kioskwidgetutils.h"

#include <QLabel>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

CustomImage::CustomImage(const QString& name, QWidget* parent)
    : QWidget(parent)
{
    initKioskForm(this, "CustomImage", 400, 300);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("lbCustomImage"));
    layout->addWidget(m_label);
    // The caller's name is the one that stays on the label, so a style sheet selector has to use
    // it, not "lbCustomImage".
    m_label->setObjectName(name);
}

CustomImage::~CustomImage() = default;

PELMARK_END_NAMESPACE
