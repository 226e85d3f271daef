#include "parameterlineedit.h"

#include "kioskwidgetutils.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

ParameterLineEdit::ParameterLineEdit(SessionManager* session, const QString& name, QWidget* parent)
    : BaseLineEditWidget(session, parent)
{
    initKioskForm(this, "ParameterLineEdit", 400, 300);
    setStyleSheet(QString());
    QVBoxLayout* outer = fieldLayout(this);
    auto* inner = new QHBoxLayout();
    inner->setObjectName(QStringLiteral("horizontalLayout"));
    inner->setSpacing(0);
    outer->addLayout(inner);
    m_mirror = new QLabel(this);
    m_mirror->setObjectName(QStringLiteral("label"));
    m_mirror->setText(QCoreApplication::translate("ParameterLineEdit", "TextLabel"));
    // The mirror shows what the customer typed or chose: never rich text.
    m_mirror->setTextFormat(Qt::PlainText);
    inner->addWidget(m_mirror);
    m_lineEdit = fieldLineEdit(this, name);
    m_lineEdit->setCursor(Qt::BlankCursor);
    m_lineEdit->setAlignment(Qt::AlignCenter);
    inner->addWidget(m_lineEdit);
    addSelectFrameAndWire(outer, name);
    m_mirror->hide();
    m_lineEdit->setReadOnly(true);
    // Making the line edit read-only gives it the arrow pointer; the field hides the pointer.
    m_lineEdit->setCursor(Qt::BlankCursor);
    // Qt gives the focus on a press before any filter sees it: the field takes the focus
    // only from the screen logic (and the tab key), never from a click.
    m_lineEdit->setFocusPolicy(Qt::TabFocus);
    m_lineEdit->installEventFilter(this);
}

ParameterLineEdit::~ParameterLineEdit() = default;

void ParameterLineEdit::lineEditTextChanged(const QString& text)
{
    BaseLineEditWidget::lineEditTextChanged(text);
    m_mirror->setStyleSheet(QString());
    m_mirror->setText(text);
}

PELMARK_END_NAMESPACE
