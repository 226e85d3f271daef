/*
 * Hands out a new FixtureLabel as a plain QLabel pointer.
 */
#include "widgetfirst.h"

#include <QLabel>

QLabel* fixtureLabel()
{
    return new FixtureLabel();
}
