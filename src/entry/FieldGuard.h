#pragma once
// Focus and leaving of one field of the entry window: a hint and a selected
// text on focus, a check before the focus may go (a failed check takes the
// focus back and selects the text again) and an action once it has gone.
#include <QObject>

#include <functional>

class QWidget;

struct FieldHooks {
    std::function<void()> focus;  // the field got the focus
    std::function<bool()> check;  // the field is left: true keeps it (the check has told the user why)
    std::function<void()> leave;  // the field was left and its check passed
    bool selectAll = false;       // select the whole text on focus
};

class QKeyEvent;

// Runs a handler of the window so that an error it raises is reported
// instead of leaving through the event loop.
void Guarded(const std::function<void()> &handler);

// Keys typed into a field: the handler answers true to swallow the key.
void WatchKeys(QWidget *field, std::function<bool(QKeyEvent *)> handler);

class QComboBox;

// An editable combo's text changed by typing or from code. A choice from
// the list also changes the text; that runs the combo's click handling
// (activated) instead, so it is not reported here.
void OnTextChange(QComboBox *box, std::function<void()> handler);

class FieldGuard : public QObject {
    Q_OBJECT
public:
    // Watches `field` for as long as it lives.
    static void watch(QWidget *field, FieldHooks hooks);

    // The field of `window` that has the focus is left as if the focus had
    // moved on: its check runs and, when it passes, its action. False when
    // the check kept the field (it has told the user why). A command that
    // reads the fields without taking the focus (a toolbar button) runs
    // this first, so it reads what the user typed, checked.
    static bool commitFocus(QWidget *window);

    // Selects the whole text of a line edit, an editable combo or a spin box.
    static void SelectAllText(QWidget *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FieldGuard(QWidget *field, FieldHooks hooks);
    void left();
    bool check();

    QWidget *m_field;
    FieldHooks m_hooks;
};
