/*
 * Prepared answers wait in one first-in, first-out queue that all the dialog kinds share. The
 * answer methods append to its tail; each select, pick or edit call first appends a Request to the
 * public list, then takes the head of the queue and copies the fields its dialog needs into the
 * returned choice. Matching is by position alone, so a test must queue its answers in the order in
 * which the dialogs will open. The availability checks only read their flags and touch neither
 * list.
 */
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
#include <QStringList>
#include <functional>

class ScriptedValueDialogs : public ValueDialogs
{
public:
    // Stored in a Request so that a test can tell the questions apart; it plays no part in
    // choosing the answer.
    enum class Kind {
        Gradient,
        ThemeImage,
        TexturePart,
        CustomStyle,
        FormProfile,
        GifFile,
        SwfFile,
        OtherFile,
        ServerFile,
        PopupSettings,
        IniText,
        Text,
        Padding,
        ProviderParameter
    };

    // One question as it was asked.
    struct Request
    {
        Kind kind = Kind::Gradient;
        QWidget* parent = nullptr;
        // Stays null for the gradient, popup settings, text, padding and provider parameter
        // dialogs, whose calls carry no session.
        SessionManager* session = nullptr;
        // Gradient: the names and gradients the collection held when the picker opened.
        QMap<QString, QGradient> gradients;
        // The arguments of the property editor's dialogs (each where its dialog has it).
        QString title;
        QString text;
        QString filterName;
        QStringList patterns;
        PopupShowSettings settings;
        WidgetPadding padding;
        bool hideIfZeroInputSumm = false;
        bool hideIfZeroPayboxCount = false;
        bool hideIfNullMinSumm = false;
        // ProviderParameter: the provider asked about.
        qint64 providerId = 0;
    };

    // One prepared answer.
    struct Answer
    {
        // False by default, so an Answer nobody filled in is a cancel; take() relies on this when
        // the queue is empty.
        bool accepted = false;
        QGradient gradient;
        QString fileName;
        // Gradient: what the user does to the collection in the picker before answering.
        std::function<void(GradientManager*)> editList;
        // The property editor's dialogs: what each returns when accepted.
        QString text;
        // Stays -1 unless answerProfile set it, so a profile question that meets another kind of
        // answer gets -1.
        qint64 profileId = -1;
        PopupShowSettings settings;
        WidgetPadding padding;
        bool hideIfZeroInputSumm = false;
        bool hideIfZeroPayboxCount = false;
        bool hideIfNullMinSumm = false;
    };

    // Neither the dialogs nor the previous answerer is owned: both must outlive the Installer.
    // Nested installers must end in reverse order, as scopes do, because each puts back what it
    // found.
    class Installer
    {
    public:
        explicit Installer(ScriptedValueDialogs* dialogs)
            : previous(ValueDialogs::install(dialogs))
        { }
        ~Installer() { ValueDialogs::install(previous); }
        // A copy would put the previous answerer back a second time, at the end of its own life.
        Installer(const Installer&) = delete;
        Installer& operator=(const Installer&) = delete;

    private:
        ValueDialogs* previous;
    };

    // The edit runs when the question is asked, not here, so whatever it captures by reference
    // must still exist then.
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
    // Accepted answers of the property editor's dialogs. A file or uid pick answers with
    // answerImage's file name; a style pick, a text and a macro text with answerText.
    void answerText(const QString& text)
    {
        Answer a;
        a.accepted = true;
        a.text = text;
        answers.enqueue(a);
    }
    void answerProfile(qint64 id)
    {
        Answer a;
        a.accepted = true;
        a.profileId = id;
        answers.enqueue(a);
    }
    void answerSettings(const PopupShowSettings& settings)
    {
        Answer a;
        a.accepted = true;
        a.settings = settings;
        answers.enqueue(a);
    }
    void answerPadding(const WidgetPadding& padding)
    {
        Answer a;
        a.accepted = true;
        a.padding = padding;
        answers.enqueue(a);
    }
    // The text comes first here, whereas editIniText receives it after the three flags; the flags
    // keep the same order in both.
    void answerIniText(const QString& text, bool zeroInputSumm, bool zeroPayboxCount, bool nullMinSumm)
    {
        Answer a;
        a.accepted = true;
        a.text = text;
        a.hideIfZeroInputSumm = zeroInputSumm;
        a.hideIfZeroPayboxCount = zeroPayboxCount;
        a.hideIfNullMinSumm = nullMinSumm;
        answers.enqueue(a);
    }
    // The next question is cancelled; the collection may still be changed first.
    void answerCancel(std::function<void(GradientManager*)> editList = {})
    {
        // Accepted stays false. Queuing a cancel matters when a later answer follows: after
        // answerCancel() and answerText("a"), the first question is cancelled and the second gets
        // "a"; without the cancel, the first would take "a".
        Answer a;
        a.editList = std::move(editList);
        answers.enqueue(a);
    }

    // Oldest question first, cancelled ones included. Nothing here clears it, so a test that
    // reuses the object must do so itself or count from the earlier size.
    QList<Request> requests;
    // These flags feed only the canPick methods. A pick called while its flag is false is still
    // recorded and still uses up an answer.
    bool imagesAvailable = true;
    bool texturesAvailable = true;
    bool stylesAvailable = true;
    bool profilesAvailable = true;
    bool gifFilesAvailable = true;
    bool swfFilesAvailable = true;
    bool otherFilesAvailable = true;
    bool serverFilesAvailable = true;
    // Zero means that every prepared answer was used, not that there were enough: two answers and
    // three questions also leave zero, with three entries in requests.
    int pendingAnswers() const { return answers.size(); }

    GradientChoice selectGradient(GradientManager* gradients, QWidget* parent) override
    {
        Request r;
        r.kind = Kind::Gradient;
        r.parent = parent;
        // Copied before the edit below runs, so the Request shows the collection as it was at
        // opening. The manager must not be null.
        r.gradients = gradients->gradients();
        requests << r;
        const Answer a = take();
        // Runs for cancelled answers too. The test is needed because calling an empty
        // std::function throws. The other dialogs ignore editList.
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

    bool canPickCustomStyle() const override { return stylesAvailable; }
    bool canPickFormProfile() const override { return profilesAvailable; }
    bool canPickGifFile() const override { return gifFilesAvailable; }
    bool canPickSwfFile() const override { return swfFilesAvailable; }
    bool canPickOtherFile() const override { return otherFilesAvailable; }
    bool canPickServerFile() const override { return serverFilesAvailable; }

    StyleChoice pickCustomStyle(SessionManager* session, QWidget* parent) override
    {
        const Answer a = ask(request(Kind::CustomStyle, session, parent));
        StyleChoice choice;
        choice.accepted = a.accepted;
        // The style key travels in the general text field, which is why answerText serves this
        // dialog.
        choice.styleKey = a.text;
        return choice;
    }
    ProfileChoice pickFormProfile(SessionManager* session, QWidget* parent) override
    {
        const Answer a = ask(request(Kind::FormProfile, session, parent));
        ProfileChoice choice;
        choice.accepted = a.accepted;
        choice.profileId = a.profileId;
        return choice;
    }
    FileChoice pickGifFile(SessionManager* session, QWidget* parent) override
    {
        return file(request(Kind::GifFile, session, parent));
    }
    FileChoice pickSwfFile(SessionManager* session, QWidget* parent) override
    {
        return file(request(Kind::SwfFile, session, parent));
    }
    FileChoice pickOtherFile(SessionManager* session, const QString& filterName, const QStringList& patterns,
                             const QString& title, QWidget* parent) override
    {
        // The extra arguments must be set before file() is called, since that stores a copy of the
        // Request.
        Request r = request(Kind::OtherFile, session, parent);
        r.filterName = filterName;
        r.patterns = patterns;
        r.title = title;
        return file(r);
    }
    FileChoice pickServerFile(SessionManager* session, QWidget* parent) override
    {
        return file(request(Kind::ServerFile, session, parent));
    }
    PopupSettingsChoice editPopupShowSettings(const PopupShowSettings& settings, QWidget* parent) override
    {
        Request r = request(Kind::PopupSettings, nullptr, parent);
        r.settings = settings;
        const Answer a = ask(r);
        PopupSettingsChoice choice;
        choice.accepted = a.accepted;
        // Comes from the answer, never from the settings passed in: a cancelled dialog returns
        // default settings, not the caller's.
        choice.settings = a.settings;
        return choice;
    }
    IniTextChoice editIniText(SessionManager* session, bool hideIfZeroInputSumm, bool hideIfZeroPayboxCount,
                              bool hideIfNullMinSumm, const QString& text, QWidget* parent) override
    {
        Request r = request(Kind::IniText, session, parent);
        r.text = text;
        r.hideIfZeroInputSumm = hideIfZeroInputSumm;
        r.hideIfZeroPayboxCount = hideIfZeroPayboxCount;
        r.hideIfNullMinSumm = hideIfNullMinSumm;
        const Answer a = ask(r);
        IniTextChoice choice;
        choice.accepted = a.accepted;
        choice.text = a.text;
        choice.hideIfZeroInputSumm = a.hideIfZeroInputSumm;
        choice.hideIfZeroPayboxCount = a.hideIfZeroPayboxCount;
        choice.hideIfNullMinSumm = a.hideIfNullMinSumm;
        return choice;
    }
    TextChoice editText(const QString& text, const QString& title, QWidget* parent) override
    {
        Request r = request(Kind::Text, nullptr, parent);
        r.text = text;
        r.title = title;
        const Answer a = ask(r);
        TextChoice choice;
        choice.accepted = a.accepted;
        choice.text = a.text;
        return choice;
    }
    PaddingChoice editPadding(const WidgetPadding& padding, const QString& title, QWidget* parent) override
    {
        Request r = request(Kind::Padding, nullptr, parent);
        r.padding = padding;
        r.title = title;
        const Answer a = ask(r);
        PaddingChoice choice;
        choice.accepted = a.accepted;
        // As with the popup settings, the caller's padding is recorded but not echoed back on a
        // cancel.
        choice.padding = a.padding;
        return choice;
    }

    // A provider parameter pick answers with answerText's text.
    ParameterChoice pickProviderParameter(qint64 providerId, QWidget* parent) override
    {
        Request r = request(Kind::ProviderParameter, nullptr, parent);
        r.providerId = providerId;
        const Answer a = ask(r);
        ParameterChoice choice;
        choice.accepted = a.accepted;
        choice.parameter = a.text;
        return choice;
    }

private:
    static Request request(Kind kind, SessionManager* session, QWidget* parent)
    {
        Request r;
        r.kind = kind;
        r.session = session;
        r.parent = parent;
        return r;
    }
    // Recording comes before taking, so a question that finds no answer still shows up in
    // requests.
    Answer ask(const Request& r)
    {
        requests << r;
        return take();
    }
    FileChoice file(const Request& r)
    {
        const Answer a = ask(r);
        FileChoice choice;
        choice.accepted = a.accepted;
        choice.fileName = a.fileName;
        return choice;
    }
    // Shared by both image picks, which differ only in the kind they record.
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
    // The check is needed because dequeue() requires a queue that is not empty. The default Answer
    // it gives instead is a cancel with empty texts.
    Answer take() { return answers.isEmpty() ? Answer() : answers.dequeue(); }

    QQueue<Answer> answers;
};
