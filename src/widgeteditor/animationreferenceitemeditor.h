#pragma once

// The animation panel of the property editor: which animation of the skin plays when the
// selected widget is shown, hidden, clicked and by timer. A choice is stored at once in
// the current skin's animation references (and its file); showing the stored references
// stores nothing.

#include "animationreferences.h"
#include <QList>
#include <QWidget>

class QComboBox;

class SessionManager;

namespace Ui {
class AnimationReferenceItemEditor;
}

class AnimationReferenceItemEditor : public QWidget
{
    Q_OBJECT
public:
    // The event numbers of the references.
    enum Event { OnShow = 1, OnHide = 2, OnClick = 3, OnTimer = 4 };

    explicit AnimationReferenceItemEditor(QWidget* parent = nullptr);
    ~AnimationReferenceItemEditor() override;

    // Makes the widget the target and shows the references the current skin holds for it.
    void setWidget(SessionManager* session, QObject* widget);

    // Stores the four choices when the time edit loses the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // Shows the current list in the boxes without storing it.
    void reload();

private slots:
    void on_cbOnShow_currentIndexChanged(int index);
    void on_cbOnHide_currentIndexChanged(int index);
    void on_cbOnClick_currentIndexChanged(int index);
    void on_cbOnTimer_currentIndexChanged(int index);

private:
    // Rebuilds the list from the four boxes and stores it for the target widget.
    void valueChanged();
    QComboBox* box(int event) const;
    // The animation id the list holds for the event (its last reference), -1 without one.
    int storedAnimation(int event) const;

    Ui::AnimationReferenceItemEditor* ui;
    bool m_initialized = false;
    QObject* m_widget = nullptr;
    SessionManager* m_session = nullptr;
    QList<AnimationRef> m_references;
};
