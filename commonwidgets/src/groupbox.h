#pragma once

// A frame whose inner group box holds other widgets of the form; the skin styles the inner
// box by its name.

#include "pelmarknamespace.h"

#include <QWidget>

class QGroupBox;

PELMARK_BEGIN_NAMESPACE

class GroupBox : public QWidget
{
    Q_OBJECT
public:
    GroupBox(const QString& name, QWidget* parent = nullptr);
    ~GroupBox() override;

    QGroupBox* innerBox() const { return m_box; }

private:
    QGroupBox* m_box = nullptr;
};

PELMARK_END_NAMESPACE
