#pragma once

// The list input screen: a title, a list of value names and Back. Choosing an entry is the
// Next: the chosen entry's value becomes the screen's value at once. There is no Next
// button and no error display.

#include "inputparametercontrollerbase.h"
#include "listwidget.h"
#include "pelmarknamespace.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

PELMARK_BEGIN_NAMESPACE

class InputListParameterController : public InputParameterControllerBase
{
    Q_OBJECT
public:
    explicit InputListParameterController(QObject* parent = nullptr);
    ~InputListParameterController() override;

    void setUi(WidgetsController* ui) override;
    // values holds the value of each name, in the same order. The choice made before stays.
    void setParameter(const QString& title, const QStringList& names, const QList<QVariant>& values);
    // The chosen entry's value; the chosen index itself (an int, -1 before a choice) when
    // it has no value.
    QVariant value() const override;

    ListWidget* listWidget() const { return m_list.data(); }
    int chosenIndex() const { return m_chosenIndex; }

public slots:
    // No Next: choosing an entry is the Next.
    void pbNextClick() override;
    void processListValueItemActivation(const QVariantMap& item);

private:
    QPointer<ListWidget> m_list;
    QStringList m_names;
    QList<QVariant> m_values;
    int m_chosenIndex = -1;
};

PELMARK_END_NAMESPACE
