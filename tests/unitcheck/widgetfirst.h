#pragma once

#include <QWidget>

// QLabel comes only with the precompiled QtWidgets or with what the unit includes later.
class FixtureLabel : public QLabel
{
public:
    using QLabel::QLabel;
};
