#pragma once

// JSON text in which every integer is written exactly. Qt 5's JSON writer passes whole
// numbers beyond 2^53 through a double (9007199254740993 becomes ...992), which would name
// another object on the server and makes the largest 64-bit ids unreadable.

#include "pelmarknamespace.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QVariant>

PELMARK_BEGIN_NAMESPACE

namespace ExactJson {

// The value (a map, a list or what QJsonDocument::fromVariant takes) as JSON text; 64-bit
// integers, also inside maps and lists, keep every digit.
QByteArray toJson(const QVariant& value, QJsonDocument::JsonFormat format = QJsonDocument::Indented);

}  // namespace ExactJson

PELMARK_END_NAMESPACE
