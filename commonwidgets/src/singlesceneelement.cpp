/*
 * Fills a plain widget with one frameless graphics view, which a layout without margins or spacing
 * keeps as large as the widget itself.
 */
#include "singlesceneelement.h"

#include "kioskwidgetutils.h"

#include <QGraphicsView>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

SingleSceneElement::SingleSceneElement(QWidget* parent)
    : QWidget(parent)
{
    initKioskForm(this, "SingleSceneElement", 400, 300);
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    // Owned by this widget as its Qt child, so the destructor deletes nothing itself.
    m_view = new QGraphicsView(this);
    m_view->setObjectName(QStringLiteral("singleSceneView"));
    m_view->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_view);
}

SingleSceneElement::~SingleSceneElement() = default;

PELMARK_END_NAMESPACE
