/*
 * Offers a list of names and reports the value belonging to the activated one. An activation
 * passes from the list widget to processListValueItemActivation, which stores the index and emits
 * next; value() then looks that index up in m_values.
 */
#include "inputlistparametercontroller.h"

#include "listwidget.h"

PELMARK_BEGIN_NAMESPACE

InputListParameterController::InputListParameterController(QObject* parent)
    : InputParameterControllerBase(parent)
{ }

InputListParameterController::~InputListParameterController() = default;

void InputListParameterController::setUi(WidgetsController* ui)
{
    if (m_list)
        disconnect(m_list, nullptr, this, nullptr);
    m_list.clear();
    bindForm(ui);
    if (!ui)
        return;
    bindButtons(QString(), QStringLiteral("btnZelmiraPluginInputListParameterPrevious"));
    bindTitleLabel(QStringLiteral("ZelmiraPluginInputListParameterLabel"));
    m_list = findWidget<ListWidget>(QStringLiteral("zelMiraPluginInputListParameterListWidget"));
    if (m_list) {
        connect(m_list, &ListWidget::itemActivated, this,
                &InputListParameterController::processListValueItemActivation);
    }
}

void InputListParameterController::setParameter(const QString& title, const QStringList& names,
                                                const QList<QVariant>& values)
{
    m_names = names;
    m_values = values;
    setTitleText(title);
    if (m_list)
        m_list->setItems(names);
}

QVariant InputListParameterController::value() const
{
    // With three values, index 2 gives the last one, while -1 or 3 comes back as the plain number.
    if (m_chosenIndex >= 0 && m_chosenIndex < m_values.size())
        return m_values.at(m_chosenIndex);
    return QVariant(m_chosenIndex);
}

void InputListParameterController::pbNextClick()
{ }

void InputListParameterController::processListValueItemActivation(const QVariantMap& item)
{
    const auto it = item.constFind(QStringLiteral("data"));
    // An item without "data" sets -1; data that does not convert to a number becomes 0, the first
    // entry. The index is stored before next is emitted, so a directly connected slot already
    // reads the new value().
    m_chosenIndex = it != item.constEnd() ? it.value().toInt() : -1;
    emit next();
}

PELMARK_END_NAMESPACE
