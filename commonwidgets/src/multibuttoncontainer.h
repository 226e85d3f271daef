#pragma once

// A plain object of the widget library that nothing creates.

#include "pelmarknamespace.h"

#include <QObject>

PELMARK_BEGIN_NAMESPACE

class MultiButtonContainer : public QObject
{
    Q_OBJECT
public:
    explicit MultiButtonContainer(QObject* parent = nullptr);
    ~MultiButtonContainer() override;
};

PELMARK_END_NAMESPACE
