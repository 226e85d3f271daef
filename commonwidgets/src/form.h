#pragma once

// A plain widget with one label; no form file creates it.

#include "pelmarknamespace.h"

#include <QWidget>

class QLabel;

PELMARK_BEGIN_NAMESPACE

class Form : public QWidget
{
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    QLabel* label() const { return m_label; }

private:
    QLabel* m_label = nullptr;
};

PELMARK_END_NAMESPACE
