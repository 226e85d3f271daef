/*
 * Routes modal questions through one process-wide handler and hands its answers back to the
 * caller. The static functions of Prompt look the handler up at call time and pass their arguments
 * on; the default handler turns them into Qt dialogs. The shared state is a single pointer to the
 * installed handler, where null stands for the default, so questions work before anything is
 * installed and a new handler answers from the next question on. Where an answer has an ok flag,
 * the front collects it in a local, so callers may pass null.
 */
#include "prompt.h"

#include <QAbstractButton>
#include <QFontDialog>
#include <QInputDialog>
#include <QPushButton>

PELMARK_BEGIN_NAMESPACE

namespace {

// Built at the first question that needs it and kept until the program ends, so the pointer that
// Prompt::handler() gives out for it stays valid.
DefaultPromptHandler& defaultHandler()
{
    static DefaultPromptHandler handler;
    return handler;
}

// Not owned: whoever installs a handler must keep it alive until another one, or nullptr, takes
// its place.
IPromptHandler* installedHandler = nullptr;

}  // namespace

// Texts of boxes carry names, paths and replies from outside: they show as plain text,
// never as rich text.
QMessageBox::StandardButton DefaultPromptHandler::message(QWidget* parent, QMessageBox::Icon icon,
                                                          const QString& title, const QString& text,
                                                          QMessageBox::StandardButtons buttons,
                                                          QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    // The default, Qt::AutoText, would render a text that looks like markup as rich text.
    box.setTextFormat(Qt::PlainText);
    // With NoButton the box is left to pick its default button itself.
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    // The same fallback as in QMessageBox's static functions: a box that ends without a result
    // counts as Cancel, even if buttons holds no Cancel.
    if (box.exec() == -1)
        return QMessageBox::Cancel;
    return box.standardButton(box.clickedButton());
}

// The result is a position in buttons, not on the screen, where Qt arranges buttons by role and
// platform. With Save (AcceptRole), Discard (DestructiveRole) and Cancel (RejectRole), pressing
// Discard gives 1 and Escape gives 2.
int DefaultPromptHandler::choice(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                 const QString& text, const QList<PromptButton>& buttons, int defaultIndex)
{
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    // Filled in step with buttons, so an index means the same button in both lists.
    QList<QPushButton*> made;
    QPushButton* escape = nullptr;
    for (const PromptButton& button : buttons) {
        QPushButton* pushButton = box.addButton(button.text, button.role);
        made << pushButton;
        // The first reject button wins; later ones can still be clicked but do not answer for
        // Escape.
        if (!escape && button.role == QMessageBox::RejectRole)
            escape = pushButton;
    }
    // An index outside the list, such as the -1 that Prompt::choice defaults to, sets no default
    // button instead of reading past the end.
    if (defaultIndex >= 0 && defaultIndex < made.size())
        box.setDefaultButton(made.at(defaultIndex));
    // Without a reject button Escape closes nothing and the box waits for a choice.
    if (escape)
        box.setEscapeButton(escape);
    box.exec();
    // If no button was clicked the cast gives null, which is not in made, and indexOf returns -1.
    return made.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
}

QString DefaultPromptHandler::openFileName(QWidget* parent, const QString& caption, const QString& directory,
                                           const QString& filter, QFileDialog::Options options)
{
    // The nullptr is the place for the selected filter, so callers do not learn which filter the
    // user chose.
    return QFileDialog::getOpenFileName(parent, caption, directory, filter, nullptr, options);
}

QStringList DefaultPromptHandler::openFileNames(QWidget* parent, const QString& caption,
                                                const QString& directory, const QString& filter,
                                                QFileDialog::Options options)
{
    return QFileDialog::getOpenFileNames(parent, caption, directory, filter, nullptr, options);
}

QString DefaultPromptHandler::saveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                           const QString& filter, QFileDialog::Options options)
{
    // QFileDialog itself asks before an existing file is chosen, unless options holds
    // DontConfirmOverwrite.
    return QFileDialog::getSaveFileName(parent, caption, directory, filter, nullptr, options);
}

QString DefaultPromptHandler::existingDirectory(QWidget* parent, const QString& caption,
                                                const QString& directory, QFileDialog::Options options)
{
    return QFileDialog::getExistingDirectory(parent, caption, directory, options);
}

QString DefaultPromptHandler::text(QWidget* parent, const QString& title, const QString& label,
                                   QLineEdit::EchoMode mode, const QString& initialText, bool* ok)
{
    return QInputDialog::getText(parent, title, label, mode, initialText, ok);
}

QString DefaultPromptHandler::item(QWidget* parent, const QString& title, const QString& label,
                                   const QStringList& items, int current, bool editable, bool* ok)
{
    // When cancelled, QInputDialog returns the entry at current, so the text looks like a real
    // choice and the ok flag alone tells the difference.
    return QInputDialog::getItem(parent, title, label, items, current, editable, ok);
}

QColor DefaultPromptHandler::colour(const QColor& initial, QWidget* parent, const QString& title,
                                    QColorDialog::ColorDialogOptions options)
{
    return QColorDialog::getColor(initial, parent, title, options);
}

QFont DefaultPromptHandler::font(bool* ok, const QFont& initial, QWidget* parent, const QString& title)
{
    bool accepted = false;
    // A null title is left out of the call, so the font dialog keeps its own; an empty title that
    // is not null is still passed on. After a cancel the result is the initial font, so accepted
    // has to be checked.
    const QFont chosen = title.isNull() ? QFontDialog::getFont(&accepted, initial, parent)
                                        : QFontDialog::getFont(&accepted, initial, parent, title);
    if (ok)
        *ok = accepted;
    return chosen;
}

IPromptHandler* Prompt::handler()
{
    // Falls back to the default handler, so callers can use the result without a null check.
    return installedHandler ? installedHandler : &defaultHandler();
}

// The returned pointer can be passed back later to undo the change, which lets installs nest. From
// the default: install(a) returns nullptr, install(b) returns a, install(a) returns b, and
// install(nullptr) returns a and leaves the default in place.
IPromptHandler* Prompt::install(IPromptHandler* handler)
{
    IPromptHandler* previous = installedHandler;
    installedHandler = handler;
    return previous;
}

// The four standard boxes reach the same handler function and differ there by their icon alone, so
// a handler that must tell a question from a warning has to look at the icon.
QMessageBox::StandardButton Prompt::question(QWidget* parent, const QString& title, const QString& text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    return handler()->message(parent, QMessageBox::Question, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton Prompt::warning(QWidget* parent, const QString& title, const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton)
{
    return handler()->message(parent, QMessageBox::Warning, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton Prompt::information(QWidget* parent, const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
{
    return handler()->message(parent, QMessageBox::Information, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton Prompt::critical(QWidget* parent, const QString& title, const QString& text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    return handler()->message(parent, QMessageBox::Critical, title, text, buttons, defaultButton);
}

// defaultIndex goes on unchecked; a handler has to cope with values outside the list, as the
// default one does.
int Prompt::choice(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                   const QList<PromptButton>& buttons, int defaultIndex)
{
    return handler()->choice(parent, icon, title, text, buttons, defaultIndex);
}

QString Prompt::openFileName(QWidget* parent, const QString& caption, const QString& directory,
                             const QString& filter, QFileDialog::Options options)
{
    return handler()->openFileName(parent, caption, directory, filter, options);
}

QStringList Prompt::openFileNames(QWidget* parent, const QString& caption, const QString& directory,
                                  const QString& filter, QFileDialog::Options options)
{
    return handler()->openFileNames(parent, caption, directory, filter, options);
}

QString Prompt::saveFileName(QWidget* parent, const QString& caption, const QString& directory,
                             const QString& filter, QFileDialog::Options options)
{
    return handler()->saveFileName(parent, caption, directory, filter, options);
}

// The header's default for options is ShowDirsOnly. Options given by a caller replace it, so it
// has to be included again to be kept.
QString Prompt::existingDirectory(QWidget* parent, const QString& caption, const QString& directory,
                                  QFileDialog::Options options)
{
    return handler()->existingDirectory(parent, caption, directory, options);
}

QString Prompt::text(QWidget* parent, const QString& title, const QString& label, QLineEdit::EchoMode mode,
                     const QString& initialText, bool* ok)
{
    // Starts as false, so a handler that leaves the flag untouched counts as cancelled. An
    // accepted line may be empty too, which makes the flag the way to tell it from a cancel.
    bool accepted = false;
    const QString answer = handler()->text(parent, title, label, mode, initialText, &accepted);
    if (ok)
        *ok = accepted;
    return answer;
}

QString Prompt::item(QWidget* parent, const QString& title, const QString& label, const QStringList& items,
                     int current, bool editable, bool* ok)
{
    bool accepted = false;
    const QString answer = handler()->item(parent, title, label, items, current, editable, &accepted);
    if (ok)
        *ok = accepted;
    return answer;
}

QColor Prompt::colour(const QColor& initial, QWidget* parent, const QString& title,
                      QColorDialog::ColorDialogOptions options)
{
    return handler()->colour(initial, parent, title, options);
}

QFont Prompt::font(bool* ok, const QFont& initial, QWidget* parent, const QString& title)
{
    // The handler gets a valid pointer even if the caller passed null for ok.
    bool accepted = false;
    const QFont answer = handler()->font(&accepted, initial, parent, title);
    if (ok)
        *ok = accepted;
    return answer;
}

PELMARK_END_NAMESPACE
