#include "entry/DateBox.h"

#include "platform/Messages.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

const QString Format = QStringLiteral("dd/MM/yyyy");
constexpr int Length = 10;

struct Part {
    int start;
    int width;
};

// The day, month or year that holds a caret position of the text.
Part partAt(int pos)
{
    if (pos < 3)
        return {0, 2};
    if (pos < 6)
        return {3, 2};
    return {6, 4};
}

bool isSeparatorAt(int pos) { return pos == 2 || pos == 5; }

bool isSeparator(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char('-'); }

void refuse(const QString &text)
{
    Messages::show(text, QStringLiteral("Invalid Date"), Messages::Buttons::Ok, Messages::Icon::Warning);
}

} // namespace

DateBox::DateBox(QWidget *parent) : QDateEdit(parent)
{
    setDisplayFormat(Format);
    setCalendarPopup(true);
    // The widest range the widget holds; the window narrows it to the years
    // it takes.
    setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    m_refusalText = QStringLiteral("The Date You Have Entered is Invalid. Please Enter a Valid Date.");
    // A date set from code, by the calendar or the wheel ends the typing.
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (m_typing)
            stopTyping();
    });
    // The pop-up writes the field's date back into its text when it opens
    // and when it closes, picked or not: it is watched to tell the two apart.
    if (QCalendarWidget *calendar = calendarWidget()) {
        calendar->window()->installEventFilter(this);
        connect(calendar, &QCalendarWidget::clicked, this, &DateBox::datePicked);
        connect(calendar, &QCalendarWidget::activated, this, &DateBox::datePicked);
    }
}

void DateBox::EndTyping()
{
    if (typingIntact() && !finishTyping())
        m_refused = true;
}

bool DateBox::takeRefusal()
{
    const bool refused = m_refused;
    m_refused = false;
    return refused;
}

void DateBox::keyPressEvent(QKeyEvent *event)
{
    typingIntact();
    const QString typed = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const bool character = plain && typed.size() == 1 && (typed[0].isDigit() || isSeparator(typed[0]));
    const bool erase = plain && (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete);
    if (!m_typing && (character || erase))
        startTyping();
    if (!m_typing) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    syncCaret();
    event->accept();
    if (character) {
        if (typed[0].isDigit())
            typeDigit(typed[0]);
        else
            typeSeparator();
        return;
    }
    if (editKey(event))
        return;
    switch (event->key()) {
    case Qt::Key_Escape:
        stopTyping();
        lineEdit()->setText(date().toString(Format));
        selectAll();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab leaves the field, as it does a masked box, instead of moving
        // to the next part of the date; leaving checks the typed text.
        QAbstractSpinBox::focusNextPrevChild(event->key() == Qt::Key_Tab);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!finishTyping()) {
            refuse(m_refusalText);
            return;
        }
        QDateEdit::keyPressEvent(event);
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        // A step up or down acts on a whole typed date; on a text that is
        // none yet it does nothing.
        const QDate whole = QDate::fromString(m_text, Format);
        if (whole.isValid() && whole >= minimumDate() && whole <= maximumDate() && finishTyping())
            QDateEdit::keyPressEvent(event);
        return;
    }
    default: // Shift and the other keys do nothing to the typing
        return;
    }
}

void DateBox::mousePressEvent(QMouseEvent *event)
{
    // The pop-up, if the press opens it, overwrites the text: the typing is
    // kept aside first.
    if (typingIntact())
        m_underPopup = Typed{m_text, m_pos, m_sectionDigits, m_sectionFromStart, date()};
    QDateEdit::mousePressEvent(event);
    QCalendarWidget *calendar = calendarWidget();
    if (!calendar || !calendar->window()->isVisible())
        m_underPopup.reset();
}

bool DateBox::eventFilter(QObject *watched, QEvent *event)
{
    // Closing puts the old date back after this event; the typing is
    // resumed once that is done.
    if (event->type() == QEvent::Hide && m_underPopup)
        QMetaObject::invokeMethod(this, &DateBox::popupClosed, Qt::QueuedConnection);
    // Opening put the field's date into the text: the typing shows again.
    if (event->type() == QEvent::Show && m_underPopup && date() == m_underPopup->date)
        restoreTyping(*m_underPopup);
    return QDateEdit::eventFilter(watched, event);
}

void DateBox::datePicked()
{
    // A date picked is the user's date, even the one the field held.
    m_underPopup.reset();
    if (m_typing)
        stopTyping();
    lineEdit()->setText(date().toString(Format));
}

void DateBox::popupClosed()
{
    if (!m_underPopup)
        return;
    const Typed typed = *m_underPopup;
    m_underPopup.reset();
    // Closed without a date picked: nothing browsed in it stays.
    if (date() != typed.date)
        setDate(typed.date);
    restoreTyping(typed);
    // Closed by a click on another field: left as leaving the field does.
    if (!hasFocus() && !finishTyping())
        m_refused = true;
}

void DateBox::restoreTyping(const Typed &typed)
{
    m_text = typed.text;
    m_pos = typed.pos;
    resumeTyping();
    m_sectionDigits = typed.sectionDigits;
    m_sectionFromStart = typed.sectionFromStart;
    showTyped();
}

void DateBox::focusInEvent(QFocusEvent *event)
{
    QDateEdit::focusInEvent(event);
    // Back from another window or the calendar: the typing goes on as it was.
    if (m_typing)
        showTyped();
}

void DateBox::focusOutEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    if (typingIntact()) {
        // Another window, the menu bar or the calendar pop-up taking the
        // focus does not leave the field: the typed text stays as it is, and
        // the widget does not bend it into a date.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason
            || reason == Qt::MenuBarFocusReason) {
            QWidget::focusOutEvent(event);
            return;
        }
        // Leaving: taken, or refused for the field's check to tell.
        if (!finishTyping())
            m_refused = true;
    }
    QDateEdit::focusOutEvent(event);
}

void DateBox::startTyping()
{
    static const QRegularExpression whole(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d\\d\\d$"));
    m_text = lineEdit()->text();
    if (!whole.match(m_text).hasMatch())
        m_text = date().toString(Format);
    m_pos = qBound(0, lineEdit()->cursorPosition(), Length);
    resumeTyping();
}

void DateBox::resumeTyping()
{
    m_sectionDigits.clear();
    if (m_typing)
        return;
    m_typing = true;
    // The widget would put its date back into the text at each change of
    // the text or the caret, and its validator bend a text into a date
    // (31/02 into 28/02): while typing, the text is the typist's.
    lineEdit()->blockSignals(true);
    m_validator = lineEdit()->validator();
    lineEdit()->setValidator(nullptr);
}

void DateBox::stopTyping()
{
    m_typing = false;
    m_sectionDigits.clear();
    lineEdit()->setValidator(m_validator);
    lineEdit()->blockSignals(false);
}

bool DateBox::typingIntact()
{
    if (m_typing && lineEdit()->text() != m_text)
        stopTyping();
    return m_typing;
}

void DateBox::syncCaret()
{
    // A click moved the caret or selected: what was typed into a part no
    // longer runs on from there.
    if (lineEdit()->cursorPosition() != m_pos || lineEdit()->hasSelectedText()) {
        m_pos = qBound(0, lineEdit()->cursorPosition(), Length);
        m_sectionDigits.clear();
    }
}

bool DateBox::editKey(QKeyEvent *event)
{
    QLineEdit *edit = lineEdit();
    if (event->matches(QKeySequence::SelectAll)) {
        edit->selectAll();
        m_sectionDigits.clear();
        return true;
    }
    if (event->matches(QKeySequence::Copy)) {
        edit->copy();
        return true;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const bool mark = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Backspace:
        if (edit->hasSelectedText()) {
            clearSelection();
        } else if (m_pos > 0) {
            --m_pos;
            if (isSeparatorAt(m_pos))
                --m_pos;
            m_text[m_pos] = QLatin1Char('_');
            m_sectionDigits.chop(1);
        }
        showTyped();
        return true;
    case Qt::Key_Delete:
        if (edit->hasSelectedText()) {
            clearSelection();
        } else if (m_pos < Length) {
            m_text[isSeparatorAt(m_pos) ? m_pos + 1 : m_pos] = QLatin1Char('_');
            m_sectionDigits.clear();
        }
        showTyped();
        return true;
    case Qt::Key_Left:
        edit->cursorBackward(mark);
        break;
    case Qt::Key_Right:
        edit->cursorForward(mark);
        break;
    case Qt::Key_Home:
        edit->home(mark);
        break;
    case Qt::Key_End:
        edit->end(mark);
        break;
    default:
        return false;
    }
    m_pos = edit->cursorPosition();
    m_sectionDigits.clear();
    return true;
}

// The selected digits become blanks; the caret goes to where the selection began.
void DateBox::clearSelection()
{
    const int from = lineEdit()->selectionStart();
    const int to = qMin(Length, from + int(lineEdit()->selectedText().size()));
    for (int i = from; i < to; ++i)
        if (!isSeparatorAt(i))
            m_text[i] = QLatin1Char('_');
    m_pos = from;
    m_sectionDigits.clear();
}

void DateBox::typeDigit(QChar c)
{
    if (lineEdit()->hasSelectedText())
        clearSelection();
    if (isSeparatorAt(m_pos))
        ++m_pos;
    if (m_pos < Length) {
        if (m_sectionDigits.isEmpty())
            m_sectionFromStart = m_pos == partAt(m_pos).start;
        m_text[m_pos] = c;
        m_sectionDigits += c;
        ++m_pos;
        if (isSeparatorAt(m_pos)) {
            ++m_pos;
            m_sectionDigits.clear();
        }
    }
    showTyped();
}

void DateBox::typeSeparator()
{
    // A separator ends a short part; after a full one it was already passed.
    if (!m_sectionDigits.isEmpty() && m_pos < Length)
        endSection(m_sectionFromStart);
    showTyped();
}

// Ends the part the caret is in. Digits typed into a blank part from its
// start go to its right end, with zeros before them ("1" is day 01); typed
// over a digit that stays ("2" over "_1") they stay as they are.
void DateBox::endSection(bool fromStart)
{
    const Part s = partAt(m_pos - 1);
    const int typed = int(m_sectionDigits.size());
    const QString rest = m_text.mid(s.start + typed, s.width - typed);
    if (fromStart && typed < s.width && rest.count(QLatin1Char('_')) == rest.size())
        m_text.replace(s.start, s.width, m_sectionDigits.rightJustified(s.width, QLatin1Char('0')));
    m_pos = s.start + s.width;
    if (isSeparatorAt(m_pos))
        ++m_pos;
    m_sectionDigits.clear();
}

void DateBox::showTyped()
{
    lineEdit()->setText(m_text);
    lineEdit()->setCursorPosition(m_pos);
}

bool DateBox::finishTyping()
{
    if (!m_sectionDigits.isEmpty())
        endSection(m_sectionFromStart);
    const QDate typed = QDate::fromString(m_text, Format);
    stopTyping();
    if (typed.isValid() && typed >= minimumDate() && typed <= maximumDate()) {
        setDate(typed);
        // The same date typed again leaves the widget's text as typed.
        lineEdit()->setText(typed.toString(Format));
        return true;
    }
    lineEdit()->setText(date().toString(Format));
    selectAll();
    return false;
}
