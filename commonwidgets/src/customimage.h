#pragma once

// A picture area: one empty label whose look (as a rule an image) comes entirely from the
// skin's style sheet, which reaches the label by the widget's name.

#include "pelmarknamespace.h"

#include <QWidget>

class QLabel;

PELMARK_BEGIN_NAMESPACE

class CustomImage : public QWidget
{
    Q_OBJECT
public:
    explicit CustomImage(const QString& name, QWidget* parent = nullptr);
    ~CustomImage() override;

    QLabel* label() const { return m_label; }

private:
    QLabel* m_label = nullptr;
};

PELMARK_END_NAMESPACE
