#pragma once

// A container that holds one graphics view; no form file creates it.

#include "pelmarknamespace.h"

#include <QWidget>

class QGraphicsView;

PELMARK_BEGIN_NAMESPACE

class SingleSceneElement : public QWidget
{
    Q_OBJECT
public:
    explicit SingleSceneElement(QWidget* parent = nullptr);
    ~SingleSceneElement() override;

    QGraphicsView* view() const { return m_view; }

private:
    QGraphicsView* m_view = nullptr;
};

PELMARK_END_NAMESPACE
