/*
 * Sets up the inherited line edit for a date with a time and then locks it against typing.
 */
#include "datetimeedit.h"

#include "kioskwidgetutils.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

DateTimeEdit::DateTimeEdit(SessionManager* session, const QString& name, QWidget* parent)
    : BaseLineEditWidget(session, parent)
{
    initKioskForm(this, "DateTimeEdit", 400, 300);
    QVBoxLayout* layout = fieldLayout(this);
    m_lineEdit = fieldLineEdit(this, name);
    // In a Qt input mask 9 is a required digit and 0 an optional one. The mask passes through
    // translation, so a language can supply another layout.
    m_lineEdit->setInputMask(QCoreApplication::translate("DateTimeEdit", "09.09.9999 09:09"));
    layout->addWidget(m_lineEdit);
    addSelectFrameAndWire(layout, name);
    m_lineEdit->setReadOnly(true);
    m_lineEdit->installEventFilter(this);
}

DateTimeEdit::~DateTimeEdit() = default;

PELMARK_END_NAMESPACE
