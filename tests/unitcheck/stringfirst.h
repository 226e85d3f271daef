/*
 * Declares the function that returns a fixture's file name.
 */
#pragma once

#include <QString>

QString fixtureFileName();
