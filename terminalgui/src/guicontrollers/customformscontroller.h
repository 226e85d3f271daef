#pragma once

// Walks through the custom parameter forms of one provider: the form files named
// "provider<id>_<number>.<extension>" in the project's "provider_forms" folder, in
// ascending order of their numbers. Each step asks for its form through loadFile; a step
// out of the series reports allFormProcessed.

#include "provider.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

class SessionManager;

class CustomFormsController : public QObject
{
    Q_OBJECT
public:
    CustomFormsController(SessionManager* session, QObject* parent = nullptr);
    ~CustomFormsController() override;

    // Takes the provider's form names and orders them by their numbers; names without
    // exactly one "_" before the first "." are left out, a later name of a number replaces
    // an earlier one. The position in the walk is kept.
    void setForms(const QStringList& forms, qint64 providerId);
    // The path of the form on show, with "/" separators; empty before the walk, after it,
    // without a project, and for a name that is no plain file name.
    QString currentFormPath() const;
    Provider provider() const { return currentProvider; }
    // The position in the walk: -1 before the first form, the form count after the last.
    int currentIndex() const { return index; }
    QList<int> formNumbers() const { return numbers; }

    // Shows the first form; with no forms nothing happens.
    void start(const Provider& provider);

public slots:
    void nextForm(Provider provider);
    void prevForm(Provider provider);

signals:
    void loadFile(QString formFilePath, Provider provider, bool isFirst, bool isLast);
    void allFormProcessed();

private:
    // Moves to the index and reports the form there, or the end of the walk when no form
    // lies there.
    void step(int to);

    SessionManager* session;  // not owned
    QStringList forms;
    QMap<int, QString> formsByNumber;
    QList<int> numbers;
    qint64 providerId = -1;
    int index = -1;
    Provider currentProvider;
};
