/*
 * Ties an input screen to the buttons and title of a loaded form and turns clicks into next() and
 * back(). bindForm() has to run first, since bindButtons() and bindTitleLabel() search the form it
 * stores. Widgets that are not found stay null, and the steps that use them do nothing.
 */
#include "inputparametercontrollerbase.h"

#include "pushbutton.h"
#include "textlabel.h"

#include <QLabel>

PELMARK_BEGIN_NAMESPACE

InputParameterControllerBase::InputParameterControllerBase(QObject* parent)
    : QObject(parent)
{ }

InputParameterControllerBase::~InputParameterControllerBase() = default;

void InputParameterControllerBase::showError()
{ }

bool InputParameterControllerBase::isValid() const
{
    return true;
}

void InputParameterControllerBase::pbNextClick()
{
    emit next();
}

void InputParameterControllerBase::pbBackClick()
{
    emit back();
}

QString InputParameterControllerBase::errorLabelStyle()
{
    return QStringLiteral("QLabel{color : rgb(255,0,0);}");
}

QString InputParameterControllerBase::errorLineEditStyle()
{
    return QStringLiteral(
        "QLineEdit{background-color: qlineargradient(spread:pad, x1:0.488409, y1:0, x2:0.477, "
        "y2:1, stop:0 rgba(255, 0, 0, 255), stop:0.5 rgba(255, 242, 165, 255), stop:0.965909 "
        "\t\trgba(255, 34, 5, 255));}");
}

void InputParameterControllerBase::bindForm(WidgetsController* ui)
{
    // The old form's buttons may outlive this binding. Without the disconnect, a press on them
    // would still reach this controller, and binding the same form again would report one press
    // twice.
    if (m_nextButton)
        disconnect(m_nextButton, nullptr, this, nullptr);
    if (m_backButton)
        disconnect(m_backButton, nullptr, this, nullptr);
    m_ui = ui;
    // Cleared here because bindButtons() leaves a button untouched when its name is empty; the old
    // form's button would otherwise remain bound.
    m_nextButton.clear();
    m_backButton.clear();
    m_titleLabel.clear();
}

void InputParameterControllerBase::bindButtons(const QString& nextName, const QString& backName)
{
    if (!nextName.isEmpty()) {
        m_nextButton = findWidget<PushButton>(nextName);
        if (m_nextButton)
            connect(m_nextButton, &PushButton::clicked, this, &InputParameterControllerBase::pbNextClick);
    }
    if (!backName.isEmpty()) {
        m_backButton = findWidget<PushButton>(backName);
        if (m_backButton)
            connect(m_backButton, &PushButton::clicked, this, &InputParameterControllerBase::pbBackClick);
    }
}

void InputParameterControllerBase::bindTitleLabel(const QString& name)
{
    // Assigned even when nothing is found, so a missing label makes setTitleText() and
    // setTitleStyle() do nothing.
    m_titleLabel = findWidget<TextLabel>(name);
    if (m_titleLabel)
        m_titleLabel->label()->setTextFormat(Qt::PlainText);
}

void InputParameterControllerBase::setTitleText(const QString& text)
{
    if (m_titleLabel)
        m_titleLabel->label()->setText(text);
}

void InputParameterControllerBase::setTitleStyle(const QString& style)
{
    if (m_titleLabel)
        m_titleLabel->label()->setStyleSheet(style);
}

PELMARK_END_NAMESPACE
