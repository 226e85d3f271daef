#pragma once

// The one controller of the Flash widgets of a program: a private temporary folder that
// holds the wrapper page "swfWrapper.html", its embed script "swfobject.js" and a copy of
// every movie shown so far. The folder and all in it are removed with the controller.

#include "pelmarknamespace.h"

#include <QObject>
#include <QString>
#include <QTemporaryDir>

PELMARK_BEGIN_NAMESPACE

class SwfController : public QObject
{
    Q_OBJECT
public:
    explicit SwfController(QObject* parent = nullptr);
    ~SwfController() override;

    // Copies the file into the folder under its own name; a copy there that differs from
    // the file is replaced. False when the folder or the file is not there or the copy fails.
    bool addFile(const QString& path);
    bool copyToTempDir(const QString& path);

    // The folder's path ("/" separators); empty when it could not be made.
    QString folderPath() const;
    // The wrapper page in the folder.
    QString wrapperPath() const;

private:
    QTemporaryDir m_folder;
};

PELMARK_END_NAMESPACE
