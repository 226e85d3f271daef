#pragma once

// The modal gradient picker: lists the gradients of a collection with their previews and
// lets the user add, change, rename and remove them and pick one. Changes go straight
// into the collection; a caller that is cancelled drops the collection.

#include <QDialog>
#include <QGradient>
#include <QString>

class GradientManager;
class QDialogButtonBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class GradientViewDialog : public QDialog
{
    Q_OBJECT
public:
    explicit GradientViewDialog(GradientManager* manager, QWidget* parent = nullptr);

    // The picked gradient's name, empty when none is current.
    QString currentName() const;
    QGradient currentGradient() const;
    // Makes the named gradient current.
    void setCurrentName(const QString& name);

    // Runs the picker with the title (tr("Select Gradient") when empty); *ok tells whether
    // the user confirmed a gradient.
    static QGradient getGradient(bool* ok, GradientManager* manager, QWidget* parent = nullptr,
                                 const QString& title = QString());

private slots:
    void newGradient();
    void editGradient();
    void renameGradient();
    void removeGradient();
    void updateButtons();

private:
    void reload(const QString& select);
    QListWidgetItem* chosenItem() const;

    GradientManager* m_manager;
    QListWidget* m_list;
    QPushButton* m_new;
    QPushButton* m_edit;
    QPushButton* m_rename;
    QPushButton* m_remove;
    QDialogButtonBox* m_buttons;
};
