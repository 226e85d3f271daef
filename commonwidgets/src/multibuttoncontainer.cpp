/*
 * Adds nothing to QObject but its own type and meta-object.
 */
#include "multibuttoncontainer.h"

PELMARK_BEGIN_NAMESPACE

MultiButtonContainer::MultiButtonContainer(QObject* parent)
    : QObject(parent)
{ }

MultiButtonContainer::~MultiButtonContainer() = default;

PELMARK_END_NAMESPACE
