// The designer build's provider table shows its number in the editor.

#include "providerstablewidget.h"

#include "namenumbers.h"
#include "sessionmanager.h"

#include <QFont>
#include <QLabel>

PELMARK_BEGIN_NAMESPACE

void ProvidersTableWidget::updateNumberLabel()
{
    // In the viewer the number taken in the constructor stays, and no label is made.
    if (m_session && m_session->isFormViewerRun())
        return;
    m_tableIndex = trailingNumber(objectName());
    // A repeated call replaces the label; the guarded pointer is null on the first call and is set
    // to the new label below.
    if (m_numberLabel)
        m_numberLabel->deleteLater();
    m_numberLabel = new QLabel(this);
    m_numberLabel->setText(QString::number(m_tableIndex));
    QFont font = m_numberLabel->font();
    font.setPointSize(14);
    m_numberLabel->setFont(font);
    m_numberLabel->setStyleSheet(QStringLiteral("QLabel{color : red;}"));
    m_numberLabel->setGeometry(10, 10, 50, 50);
    m_numberLabel->show();
}

PELMARK_END_NAMESPACE
