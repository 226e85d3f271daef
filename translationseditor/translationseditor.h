#pragma once

#include <QList>
#include <QPointer>
#include <QStandardItemModel>
#include <QString>
#include <QVector>
#include <QWidget>

namespace Ui {
class TranslationsEditor;
}

class NativeWidgetController;
class SessionManager;

// One table of every text of the open form project: a row per text widget of each of the
// project's forms, a column per active translation locale. Saving writes the texts back
// into the widgets, every form file and the project file, and reads the table anew.
class TranslationsEditor : public QWidget
{
    Q_OBJECT
public:
    // The data roles of the table's items.
    static constexpr int FormIndexRole = Qt::UserRole + 1;
    static constexpr int WidgetIndexRole = Qt::UserRole + 2;
    static constexpr int LocaleRole = Qt::UserRole + 3;
    // The first locale column: the file and the object come before.
    static constexpr int LocaleColumn = 2;

    TranslationsEditor(SessionManager* session, QWidget* parent = nullptr);
    explicit TranslationsEditor(QWidget* parent = nullptr);
    ~TranslationsEditor() override;

    void setSession(SessionManager* session) { m_session = session; }
    QStandardItemModel* model() const { return m_model; }
    // The forms behind the table, in table order.
    QList<NativeWidgetController*> loadedForms() const { return m_loadedForms; }
    // Why the last save failed: one line per file that could not be written, naming it;
    // empty after a full save.
    QString errorString() const { return m_errorString; }
    // Whether a save wrote any file since the editor was made, also one that failed for
    // other files: the screens shown elsewhere then no longer match the files.
    bool hasSavedFiles() const { return m_savedFiles; }
    // Saves as saveProject does; after a failure warns with the reason and gives false.
    bool saveProjectOrWarn();

public slots:
    void reloadTranslationsTable();
    // Writes the table's texts into the forms, saves every form file and the project file,
    // then reloads the table from them. False when a file could not be written: the table
    // then keeps what was typed, and errorString() tells which files failed.
    bool saveProject();

private slots:
    void on_pbChangeActiveLocales_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUp();
    // The locale columns share the width that the file and object columns leave, each at
    // least as wide as its header and its texts.
    void fitLocaleColumns();
    // Widens the column of an edited text until the text shows whole.
    void fitEditedText(QStandardItem* item);
    // Fills the table from the loaded forms and the project's active locales.
    void fillTable();
    QStringList formFiles() const;

    Ui::TranslationsEditor* ui;
    SessionManager* m_session = nullptr;
    QPointer<QStandardItemModel> m_model;
    QList<NativeWidgetController*> m_loadedForms;
    // Per loaded form: whether saving may write its file. A form file that exists but
    // could not be read or parsed is never replaced by the empty form it left; it gave no
    // rows, so skipping it is no failure of the save.
    QList<bool> m_writable;
    // The widths of the locale columns' contents in locale order, as last measured; -1 where
    // they are to be measured again.
    QVector<int> m_localeContentWidths;
    QString m_errorString;
    bool m_savedFiles = false;
};
