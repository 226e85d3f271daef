#pragma once

// A value dialog answerer for tests: each operation records what it was asked and answers
// from a queue of prepared answers (an operation without a prepared answer is cancelled).
// Install it for the lifetime of a test with ScriptedValueDialogs::Installer.

#include "gradientmanager.h"
#include "valuedialogs.h"

#include <QGradient>
#include <QList>
#include <QMap>
#include <QQueue>
#include <QString>
#include <functional>

class ScriptedValueDialogs : public ValueDialogs
{
public:
    enum class Kind { Gradient, ThemeImage, TexturePart };

    // One question as it was asked.
    struct Request
    {
        Kind kind = Kind::Gradient;
        QWidget* parent = nullptr;
        SessionManager* session = nullptr;
        // Gradient: the names and gradients the collection held when the picker opened.
        QMap<QString, QGradient> gradients;
    };

    // One prepared answer.
    struct Answer
    {
        bool accepted = false;
        QGradient gradient;
        QString fileName;
        // Gradient: what the user does to the collection in the picker before answering.
        std::function<void(GradientManager*)> editList;
    };

    class Installer
    {
    public:
        explicit Installer(ScriptedValueDialogs* dialogs)
            : previous(ValueDialogs::install(dialogs))
        { }
        ~Installer() { ValueDialogs::install(previous); }
        Installer(const Installer&) = delete;
        Installer& operator=(const Installer&) = delete;

    private:
        ValueDialogs* previous;
    };

    void answerGradient(const QGradient& gradient, std::function<void(GradientManager*)> editList = {})
    {
        Answer a;
        a.accepted = true;
        a.gradient = gradient;
        a.editList = std::move(editList);
        answers.enqueue(a);
    }
    void answerImage(const QString& fileName)
    {
        Answer a;
        a.accepted = true;
        a.fileName = fileName;
        answers.enqueue(a);
    }
    // The next question is cancelled; the collection may still be changed first.
    void answerCancel(std::function<void(GradientManager*)> editList = {})
    {
        Answer a;
        a.editList = std::move(editList);
        answers.enqueue(a);
    }

    QList<Request> requests;
    bool imagesAvailable = true;
    bool texturesAvailable = true;
    int pendingAnswers() const { return answers.size(); }

    GradientChoice selectGradient(GradientManager* gradients, QWidget* parent) override
    {
        Request r;
        r.kind = Kind::Gradient;
        r.parent = parent;
        r.gradients = gradients->gradients();
        requests << r;
        const Answer a = take();
        if (a.editList)
            a.editList(gradients);
        GradientChoice choice;
        choice.accepted = a.accepted;
        choice.gradient = a.gradient;
        return choice;
    }

    bool canPickThemeImage() const override { return imagesAvailable; }
    bool canPickTexturePart() const override { return texturesAvailable; }

    ImageChoice pickThemeImage(SessionManager* session, QWidget* parent) override
    {
        return image(Kind::ThemeImage, session, parent);
    }
    ImageChoice pickTexturePart(SessionManager* session, QWidget* parent) override
    {
        return image(Kind::TexturePart, session, parent);
    }

private:
    ImageChoice image(Kind kind, SessionManager* session, QWidget* parent)
    {
        Request r;
        r.kind = kind;
        r.parent = parent;
        r.session = session;
        requests << r;
        const Answer a = take();
        ImageChoice choice;
        choice.accepted = a.accepted;
        choice.fileName = a.fileName;
        return choice;
    }
    Answer take() { return answers.isEmpty() ? Answer() : answers.dequeue(); }

    QQueue<Answer> answers;
};
