#pragma once

// Shared helpers of the skin and resource editor tests: private settings, images written
// to disk, a scripted prompt for each test and the texts of a grid.

#include "abstractsettingsclass.h"
#include "appfolders.h"
#include "kioskfixture.h"
#include "scriptedprompt.h"
#include "testfiles.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QtTest>

#include <memory>

namespace SkinTestSupport {

// Settings of this run only (the ctest environment gives a home of its own) and a data
// folder in the temporary folder.
inline void privateSettings(const QString& appName, const QString& dataFolder)
{
    qputenv(AppFolders::kOverrideVariable, dataFolder.toUtf8());
    AbstractSettingsClass::setApplicationName(appName);
    AbstractSettingsClass::setScope(QSettings::UserScope);
}

// A PNG of the size in one colour.
inline bool writePng(const QString& path, const QSize& size = QSize(8, 8), const QColor& colour = Qt::blue)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image.save(path, "PNG");
}

// A PNG whose four quadrants are red, green, blue and yellow (top left, top right, bottom
// left, bottom right).
inline bool writeQuadrants(const QString& path, const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32);
    QPainter painter(&image);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    painter.fillRect(0, 0, w, h, Qt::red);
    painter.fillRect(w, 0, size.width() - w, h, Qt::green);
    painter.fillRect(0, h, w, size.height() - h, Qt::blue);
    painter.fillRect(w, h, size.width() - w, size.height() - h, Qt::yellow);
    painter.end();
    return image.save(path, "PNG");
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The display texts of the model, one text a row with the cells joined by "|".
inline QStringList gridTexts(const QAbstractItemModel* model)
{
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c).data().toString();
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

inline QStringList fileNames(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

}  // namespace SkinTestSupport
