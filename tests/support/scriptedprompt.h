/*
 * Answers IPromptHandler questions without showing a dialog. A test queues Answer values with the
 * answer methods and then runs the code under test; each question stores a PromptRequest in
 * requests, takes the answer at the head of the queue through take, and converts it to its own
 * return type. One queue serves all kinds of question, so answers must be queued in the order in
 * which the questions will come. A question that meets an empty queue is counted in unanswered and
 * gets a fallback result.
 */
#pragma once

// A prompt handler for tests: it answers every question from a queue of prepared answers
// and records each request, so that a test asserts exactly what the program asked.
// Install it for the lifetime of a test with ScriptedPrompt::Installer.

#include "prompt.h"

#include <QQueue>
#include <QVariant>

PELMARK_BEGIN_NAMESPACE

class ScriptedPrompt : public IPromptHandler
{
public:
    // One prepared answer. What it carries depends on the question it meets:
    // a standard button for messages, an index for choices, a path or paths for file
    // dialogs, a text with ok for text and item input, a colour, a font with ok.
    struct Answer
    {
        // The defaults matter when an answer meets another kind of question: a text answer given
        // to choice, for instance, returns index -1.
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        int index = -1;
        QStringList paths;
        QString text;
        bool ok = false;
        QColor colour;
        QFont font;
    };

    // Installs the handler on construction and restores the previous one on destruction.
    class Installer
    {
    public:
        // Keeps the handler that install replaces. Nested installers must end in reverse order for
        // the right one to come back.
        explicit Installer(ScriptedPrompt* prompt)
            : previous(Prompt::install(prompt))
        { }
        ~Installer() { Prompt::install(previous); }
        Installer(const Installer&) = delete;
        Installer& operator=(const Installer&) = delete;

    private:
        IPromptHandler* previous;
    };

    // Queueing answers.
    void answerButton(QMessageBox::StandardButton button) { push(withButton(button)); }
    void answerChoice(int index)
    {
        Answer a;
        a.index = index;
        push(a);
    }
    // An empty path stands for a cancelled dialog: the file methods that return one path then give
    // an empty string.
    void answerPath(const QString& path)
    {
        Answer a;
        a.paths = QStringList{path};
        a.ok = !path.isEmpty();
        push(a);
    }
    // An empty list is the cancelled answer for openFileNames.
    void answerPaths(const QStringList& paths)
    {
        Answer a;
        a.paths = paths;
        a.ok = !paths.isEmpty();
        push(a);
    }
    // With ok false the text is still returned to the caller, as only the flag tells of the
    // cancel.
    void answerText(const QString& text, bool ok = true)
    {
        Answer a;
        a.text = text;
        a.ok = ok;
        push(a);
    }
    // An invalid colour stands for a cancelled dialog.
    void answerColour(const QColor& colour)
    {
        Answer a;
        a.colour = colour;
        a.ok = colour.isValid();
        push(a);
    }
    void answerFont(const QFont& font, bool ok = true)
    {
        Answer a;
        a.font = font;
        a.ok = ok;
        push(a);
    }

    // What was asked, in order; how many questions found no prepared answer.
    QList<PromptRequest> requests;
    int unanswered = 0;
    int pendingAnswers() const { return answers.size(); }
    // Also drops answers that were not used, so one object can serve several independent steps of
    // a test.
    void clear()
    {
        requests.clear();
        answers.clear();
        unanswered = 0;
    }
    // Needs at least one recorded request; check that requests is not empty first.
    const PromptRequest& last() const { return requests.last(); }

    QMessageBox::StandardButton message(QWidget*, QMessageBox::Icon icon, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        PromptRequest r;
        r.kind = PromptRequest::Message;
        r.icon = icon;
        r.title = title;
        r.text = text;
        r.buttons = buttons;
        r.defaultButton = defaultButton;
        // Recorded before an answer is looked for, so unanswered questions appear in requests too.
        requests << r;
        Answer a;
        if (take(&a))
            return a.button;
        // Unanswered: what Escape would give.
        for (QMessageBox::StandardButton b : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Abort,
                                              QMessageBox::Close, QMessageBox::Ok}) {
            // The first button offered in this order wins: Yes and No give No, and Ok alone gives
            // Ok. If none of the five is offered, the default button is returned.
            if (buttons.testFlag(b))
                return b;
        }
        return defaultButton;
    }

    int choice(QWidget*, QMessageBox::Icon icon, const QString& title, const QString& text,
               const QList<PromptButton>& buttons, int defaultIndex) override
    {
        PromptRequest r;
        r.kind = PromptRequest::Choice;
        r.icon = icon;
        r.title = title;
        r.text = text;
        r.choices = buttons;
        r.defaultChoice = defaultIndex;
        requests << r;
        Answer a;
        if (take(&a))
            return a.index;
        // Without an answer the first button with the reject role is chosen, and -1 is returned if
        // there is none. A prepared index is passed on without a check against the number of
        // buttons.
        for (int i = 0; i < buttons.size(); ++i) {
            if (buttons.at(i).role == QMessageBox::RejectRole)
                return i;
        }
        return -1;
    }

    QString openFileName(QWidget*, const QString& caption, const QString& directory, const QString& filter,
                         QFileDialog::Options options) override
    {
        const QStringList paths = fileRequest(PromptRequest::OpenFile, caption, directory, filter, options);
        // value(0) gives an empty string for an empty list, so an unanswered question looks like a
        // cancelled dialog.
        return paths.value(0);
    }
    QStringList openFileNames(QWidget*, const QString& caption, const QString& directory,
                              const QString& filter, QFileDialog::Options options) override
    {
        return fileRequest(PromptRequest::OpenFiles, caption, directory, filter, options);
    }
    QString saveFileName(QWidget*, const QString& caption, const QString& directory, const QString& filter,
                         QFileDialog::Options options) override
    {
        return fileRequest(PromptRequest::SaveFile, caption, directory, filter, options).value(0);
    }
    QString existingDirectory(QWidget*, const QString& caption, const QString& directory,
                              QFileDialog::Options options) override
    {
        return fileRequest(PromptRequest::Directory, caption, directory, QString(), options).value(0);
    }

    QString text(QWidget*, const QString& title, const QString& label, QLineEdit::EchoMode mode,
                 const QString& initialText, bool* ok) override
    {
        PromptRequest r;
        r.kind = PromptRequest::Text;
        r.title = title;
        r.text = label;
        r.echoMode = mode;
        r.initialText = initialText;
        requests << r;
        Answer a;
        const bool answered = take(&a);
        // The caller may pass null for ok. An unanswered question reports false together with an
        // empty text.
        if (ok)
            *ok = answered && a.ok;
        return answered ? a.text : QString();
    }

    QString item(QWidget*, const QString& title, const QString& label, const QStringList& items, int current,
                 bool editable, bool* ok) override
    {
        PromptRequest r;
        r.kind = PromptRequest::Item;
        r.title = title;
        r.text = label;
        r.items = items;
        r.currentItem = current;
        r.editable = editable;
        requests << r;
        Answer a;
        const bool answered = take(&a);
        if (ok)
            *ok = answered && a.ok;
        return answered ? a.text : QString();
    }

    QColor colour(const QColor& initial, QWidget*, const QString& title,
                  QColorDialog::ColorDialogOptions options) override
    {
        PromptRequest r;
        r.kind = PromptRequest::Colour;
        r.title = title;
        r.initialColour = initial;
        r.colourOptions = options;
        requests << r;
        Answer a;
        // The answer's ok flag is not looked at here; the validity of the colour alone carries the
        // result.
        return take(&a) ? a.colour : QColor();
    }

    QFont font(bool* ok, const QFont& initial, QWidget*, const QString& title) override
    {
        PromptRequest r;
        r.kind = PromptRequest::Font;
        r.title = title;
        r.initialFont = initial;
        requests << r;
        Answer a;
        const bool answered = take(&a);
        if (ok)
            *ok = answered && a.ok;
        // Unlike text and item, a declined or missing answer returns the initial font, not the one
        // in the answer.
        return answered && a.ok ? a.font : initial;
    }

private:
    static Answer withButton(QMessageBox::StandardButton button)
    {
        Answer a;
        a.button = button;
        a.ok = true;
        return a;
    }
    void push(const Answer& a) { answers.enqueue(a); }
    // Takes answers first in, first out, without checking that an answer suits the question. On an
    // empty queue the target keeps its defaults and the miss is counted.
    bool take(Answer* a)
    {
        if (answers.isEmpty()) {
            ++unanswered;
            return false;
        }
        *a = answers.dequeue();
        return true;
    }
    // Shared by the four file dialog methods, which differ in the recorded kind and in whether
    // they use the whole list or its first path.
    QStringList fileRequest(PromptRequest::Kind kind, const QString& caption, const QString& directory,
                            const QString& filter, QFileDialog::Options options)
    {
        PromptRequest r;
        r.kind = kind;
        r.title = caption;
        r.directory = directory;
        r.filter = filter;
        r.fileOptions = options;
        requests << r;
        Answer a;
        return take(&a) ? a.paths : QStringList();
    }

    QQueue<Answer> answers;
};

PELMARK_END_NAMESPACE
