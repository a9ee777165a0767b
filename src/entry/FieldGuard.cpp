#include "entry/FieldGuard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <memory>

#include "platform/ErrorGuard.h"

namespace {
// The entry window's title for an error of one of its handlers.
const QString ErrorTitle = QStringLiteral("An Error Occurred");

// The field that failed its check and is taking the focus back; while it
// does, the fields it passes through are not checked.
QPointer<QWidget> g_returning;
} // namespace

FieldGuard::FieldGuard(QWidget *field, FieldHooks hooks) : QObject(field), m_field(field), m_hooks(std::move(hooks))
{
    field->installEventFilter(this);
    // An editable combo's line edit may take the focus in the combo's stead.
    if (auto *combo = qobject_cast<QComboBox *>(field); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(this);
}

void FieldGuard::watch(QWidget *field, FieldHooks hooks) { new FieldGuard(field, std::move(hooks)); }

void FieldGuard::SelectAllText(QWidget *field)
{
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->selectAll();
    else if (auto *combo = qobject_cast<QComboBox *>(field); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(field))
        spin->selectAll();
}

bool FieldGuard::eventFilter(QObject *watched, QEvent *event)
{
    auto *combo = qobject_cast<QComboBox *>(m_field);
    if (watched != m_field && !(combo && watched == combo->lineEdit()))
        return false;
    if (event->type() == QEvent::FocusIn) {
        if (g_returning == m_field)
            g_returning = nullptr;
        if (m_hooks.focus)
            m_hooks.focus();
        if (m_hooks.selectAll) {
            SelectAllText(m_field);
            // A mouse press places the caret after the focus arrives; select again once it has.
            QTimer::singleShot(0, m_field, [f = m_field] {
                if (f->hasFocus())
                    SelectAllText(f);
            });
        }
    } else if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Another window or a pop-up taking the focus does not leave the field.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason
            || reason == Qt::MenuBarFocusReason || g_returning)
            return false;
        // The check may show a message box: not inside Qt's focus change.
        QTimer::singleShot(0, m_field, [this] { left(); });
    }
    return false;
}

bool FieldGuard::check()
{
    if (m_hooks.check && m_hooks.check()) {
        g_returning = m_field;
        m_field->setFocus(Qt::OtherFocusReason);
        g_returning = nullptr;
        SelectAllText(m_field);
        return false;
    }
    if (m_hooks.leave)
        m_hooks.leave();
    return true;
}

void FieldGuard::left()
{
    // The focus came back before the leaving was handled: the field was
    // not left after all, and is checked when it is.
    QWidget *focused = QApplication::focusWidget();
    if (focused && (focused == m_field || m_field->isAncestorOf(focused)))
        return;
    Guarded([this] { check(); });
}

bool FieldGuard::commitFocus(QWidget *window)
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused || !window || !window->isAncestorOf(focused))
        return true;
    // An editable combo's line edit has the focus in the combo's stead.
    if (auto *combo = qobject_cast<QComboBox *>(focused->parentWidget());
        combo && combo->lineEdit() == focused)
        focused = combo;
    auto *guard = focused->findChild<FieldGuard *>(QString(), Qt::FindDirectChildrenOnly);
    return !guard || guard->check();
}

namespace {
class KeyHook : public QObject {
public:
    KeyHook(QObject *target, std::function<bool(QKeyEvent *)> handler) : QObject(target), m_handler(std::move(handler))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        // A key whose handling failed is swallowed.
        bool swallow = true;
        Guarded([&] { swallow = m_handler(static_cast<QKeyEvent *>(event)); });
        return swallow;
    }

private:
    std::function<bool(QKeyEvent *)> m_handler;
};
} // namespace

void WatchKeys(QWidget *field, std::function<bool(QKeyEvent *)> handler)
{
    // An editable combo passes its keys to its line edit, which may also get them first.
    if (auto *combo = qobject_cast<QComboBox *>(field); combo && combo->lineEdit())
        new KeyHook(combo->lineEdit(), handler);
    new KeyHook(field, std::move(handler));
}

void Guarded(const std::function<void()> &handler) { RunGuarded(ErrorTitle, handler, Messages::Icon::Warning); }

void OnTextChange(QComboBox *box, std::function<void()> handler)
{
    // A list choice sets the current index before the text: an index that
    // has just moved onto an entry showing this very text is a choice.
    auto last = std::make_shared<int>(box->currentIndex());
    QObject::connect(box, &QComboBox::currentIndexChanged, box, [last](int index) { *last = index; });
    QObject::connect(box, &QComboBox::editTextChanged, box, [box, last, handler](const QString &text) {
        const int index = box->currentIndex();
        const bool chosen = index != *last && index >= 0 && box->itemText(index) == text;
        *last = index;
        if (!chosen)
            Guarded(handler);
    });
}
