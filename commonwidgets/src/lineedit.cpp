/*
 * Assembles a centred single-line input from the helpers of its base class.
 */
#include "lineedit.h"

#include "kioskwidgetutils.h"

#include <QLineEdit>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

LineEdit::LineEdit(SessionManager* session, const QString& name, QWidget* parent)
    : BaseLineEditWidget(session, parent)
{
    initKioskForm(this, "LineEdit", 263, 361);
    QVBoxLayout* layout = fieldLayout(this);
    m_lineEdit = fieldLineEdit(this, name);
    m_lineEdit->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_lineEdit);
    // Called last, when m_lineEdit is set and already in the layout.
    addSelectFrameAndWire(layout, name);
}

LineEdit::~LineEdit() = default;

PELMARK_END_NAMESPACE
