#pragma once

// One seam for every modal question the program asks: message boxes, file and folder
// choices, a line of text, a colour and a font. Code calls the static functions of
// Prompt; the installed handler answers them. The default handler shows the Qt dialog
// with exactly the title, text, buttons and default button given; tests install a
// scripted handler that answers from a queue and records what was asked.

#include "pelmarknamespace.h"

#include <QColor>
#include <QColorDialog>
#include <QFileDialog>
#include <QFont>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

PELMARK_BEGIN_NAMESPACE

// A button of a question with named buttons: its text and its role (AcceptRole,
// RejectRole, YesRole, NoRole, DestructiveRole, ...).
struct PromptButton
{
    QString text;
    QMessageBox::ButtonRole role = QMessageBox::AcceptRole;

    bool operator==(const PromptButton& other) const { return text == other.text && role == other.role; }
};

// Everything a handler is asked, as one record, so that a scripted handler can keep it.
struct PromptRequest
{
    enum Kind {
        Message,  // a message box with standard buttons (question, warning, ...)
        Choice,  // a message box with named buttons
        OpenFile,  // an existing file to open
        OpenFiles,  // several existing files to open
        SaveFile,  // a file name to save to
        Directory,  // an existing folder
        Text,  // a line of text
        Item,  // one entry of a list
        Colour,  // a colour
        Font  // a font
    };

    Kind kind = Message;
    QMessageBox::Icon icon = QMessageBox::NoIcon;  // Message, Choice
    QString title;  // window title or dialog caption
    QString text;  // message text or input label
    QMessageBox::StandardButtons buttons = QMessageBox::NoButton;  // Message
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;  // Message
    QList<PromptButton> choices;  // Choice
    int defaultChoice = -1;  // Choice: index of the default button
    QString directory;  // file and folder dialogs: start folder
    QString filter;  // file dialogs
    QFileDialog::Options fileOptions;  // file and folder dialogs
    QString initialText;  // Text: the initial text; Item: unused
    QLineEdit::EchoMode echoMode = QLineEdit::Normal;  // Text
    QStringList items;  // Item
    int currentItem = 0;  // Item
    bool editable = false;  // Item
    QColor initialColour;  // Colour
    QColorDialog::ColorDialogOptions colourOptions;  // Colour
    QFont initialFont;  // Font
};

// The answering side. Every operation is modal for the caller.
class IPromptHandler
{
public:
    virtual ~IPromptHandler() = default;

    // A message box with standard buttons; returns the button pressed (Escape gives the
    // escape button QMessageBox picks for these buttons).
    virtual QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                                const QString& text, QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
        = 0;
    // A message box with named buttons; returns the index of the button pressed. Escape
    // gives the index of the (first) RejectRole button, or -1 when there is none.
    virtual int choice(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                       const QList<PromptButton>& buttons, int defaultIndex)
        = 0;
    // File and folder choices; an empty result means cancelled.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& directory,
                                 const QString& filter, QFileDialog::Options options)
        = 0;
    virtual QStringList openFileNames(QWidget* parent, const QString& caption, const QString& directory,
                                      const QString& filter, QFileDialog::Options options)
        = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                 const QString& filter, QFileDialog::Options options)
        = 0;
    virtual QString existingDirectory(QWidget* parent, const QString& caption, const QString& directory,
                                      QFileDialog::Options options)
        = 0;
    // A line of text; *ok tells whether the user accepted.
    virtual QString text(QWidget* parent, const QString& title, const QString& label,
                         QLineEdit::EchoMode mode, const QString& initialText, bool* ok)
        = 0;
    // One entry of a list; *ok tells whether the user accepted.
    virtual QString item(QWidget* parent, const QString& title, const QString& label,
                         const QStringList& items, int current, bool editable, bool* ok)
        = 0;
    // A colour; an invalid colour means cancelled.
    virtual QColor colour(const QColor& initial, QWidget* parent, const QString& title,
                          QColorDialog::ColorDialogOptions options)
        = 0;
    // A font; *ok tells whether the user accepted.
    virtual QFont font(bool* ok, const QFont& initial, QWidget* parent, const QString& title) = 0;
};

// The handler that shows the Qt dialogs.
class DefaultPromptHandler : public IPromptHandler
{
public:
    QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    int choice(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
               const QList<PromptButton>& buttons, int defaultIndex) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& directory,
                         const QString& filter, QFileDialog::Options options) override;
    QStringList openFileNames(QWidget* parent, const QString& caption, const QString& directory,
                              const QString& filter, QFileDialog::Options options) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& directory,
                         const QString& filter, QFileDialog::Options options) override;
    QString existingDirectory(QWidget* parent, const QString& caption, const QString& directory,
                              QFileDialog::Options options) override;
    QString text(QWidget* parent, const QString& title, const QString& label, QLineEdit::EchoMode mode,
                 const QString& initialText, bool* ok) override;
    QString item(QWidget* parent, const QString& title, const QString& label, const QStringList& items,
                 int current, bool editable, bool* ok) override;
    QColor colour(const QColor& initial, QWidget* parent, const QString& title,
                  QColorDialog::ColorDialogOptions options) override;
    QFont font(bool* ok, const QFont& initial, QWidget* parent, const QString& title) override;
};

// The front that the program calls. The handler is process-wide and used from the GUI
// thread only.
class Prompt
{
public:
    // The installed handler (the default one when none is installed).
    static IPromptHandler* handler();
    // Installs a handler (not owned; nullptr restores the default) and returns the
    // previous one (nullptr when it was the default).
    static IPromptHandler* install(IPromptHandler* handler);

    // Message boxes with standard buttons, as QMessageBox's static functions.
    static QMessageBox::StandardButton
    question(QWidget* parent, const QString& title, const QString& text,
             QMessageBox::StandardButtons buttons
             = QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No),
             QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton warning(QWidget* parent, const QString& title, const QString& text,
                                               QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                               QMessageBox::StandardButton defaultButton
                                               = QMessageBox::NoButton);
    static QMessageBox::StandardButton information(QWidget* parent, const QString& title, const QString& text,
                                                   QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                   QMessageBox::StandardButton defaultButton
                                                   = QMessageBox::NoButton);
    static QMessageBox::StandardButton critical(QWidget* parent, const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                QMessageBox::StandardButton defaultButton
                                                = QMessageBox::NoButton);
    // A message box with named buttons; returns the index pressed (see IPromptHandler).
    static int choice(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                      const QList<PromptButton>& buttons, int defaultIndex = -1);

    static QString openFileName(QWidget* parent, const QString& caption, const QString& directory = QString(),
                                const QString& filter = QString(), QFileDialog::Options options = {});
    static QStringList openFileNames(QWidget* parent, const QString& caption,
                                     const QString& directory = QString(), const QString& filter = QString(),
                                     QFileDialog::Options options = {});
    static QString saveFileName(QWidget* parent, const QString& caption, const QString& directory = QString(),
                                const QString& filter = QString(), QFileDialog::Options options = {});
    static QString existingDirectory(QWidget* parent, const QString& caption,
                                     const QString& directory = QString(),
                                     QFileDialog::Options options = QFileDialog::ShowDirsOnly);
    static QString text(QWidget* parent, const QString& title, const QString& label,
                        QLineEdit::EchoMode mode = QLineEdit::Normal, const QString& initialText = QString(),
                        bool* ok = nullptr);
    static QString item(QWidget* parent, const QString& title, const QString& label, const QStringList& items,
                        int current = 0, bool editable = true, bool* ok = nullptr);
    static QColor colour(const QColor& initial, QWidget* parent = nullptr, const QString& title = QString(),
                         QColorDialog::ColorDialogOptions options = {});
    static QFont font(bool* ok, const QFont& initial, QWidget* parent = nullptr,
                      const QString& title = QString());
};

PELMARK_END_NAMESPACE
