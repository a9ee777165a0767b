#include "entry/DateBox.h"

#include "platform/Messages.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

const QString Format = QStringLiteral("dd/MM/yyyy");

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

} // namespace

DateBox::DateBox(QWidget *parent) : QDateEdit(parent)
{
    setDisplayFormat(Format);
    setCalendarPopup(true);
    // The widest range the widget holds; the window refuses the years it
    // cannot compute with a message, never by reverting the field.
    setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    m_refusalText = QStringLiteral("The Date You Have Entered is Invalid. Please Enter a Valid Date.");
}

bool DateBox::takeRefusal()
{
    const bool refused = m_refused;
    m_refused = false;
    return refused;
}

void DateBox::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && typed.size() == 1 && (typed[0].isDigit() || isSeparator(typed[0]))) {
        if (!typeCharacter(typed[0]))
            Messages::show(m_refusalText, QStringLiteral("Invalid Date"), Messages::Buttons::Ok,
                           Messages::Icon::Warning);
        event->accept();
        return;
    }
    if (!m_typing) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        m_typing = false;
        lineEdit()->setText(date().toString(Format));
        selectAll();
        event->accept();
        return;
    }
    if (!finishTyping()) {
        Messages::show(m_refusalText, QStringLiteral("Invalid Date"), Messages::Buttons::Ok, Messages::Icon::Warning);
        event->accept();
        return;
    }
    // Tab leaves the field after a typed date, as it does a masked box,
    // instead of moving to the next part of the date.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        focusNextPrevChild(event->key() == Qt::Key_Tab);
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void DateBox::focusOutEvent(QFocusEvent *event)
{
    // Taken or refused before the widget would bend the text into a date.
    // The calendar pop-up leaves the typing as it is; another window taking
    // the focus does not leave the field, so no refusal waits for its check.
    const Qt::FocusReason reason = event->reason();
    if (m_typing && reason != Qt::PopupFocusReason && !finishTyping())
        m_refused = reason != Qt::ActiveWindowFocusReason && reason != Qt::MenuBarFocusReason;
    QDateEdit::focusOutEvent(event);
}

// False when the character completed a text that names no date.
bool DateBox::typeCharacter(QChar c)
{
    if (!m_typing) {
        static const QRegularExpression whole(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d\\d\\d$"));
        m_text = lineEdit()->text();
        if (!whole.match(m_text).hasMatch())
            m_text = date().toString(Format);
        m_pos = lineEdit()->hasSelectedText() ? lineEdit()->selectionStart() : lineEdit()->cursorPosition();
        // Typed over the whole field, the date is the typed one alone:
        // nothing of the old one stays in the parts not typed.
        if (lineEdit()->selectedText() == lineEdit()->text()) {
            m_text = QStringLiteral("__/__/____");
            m_pos = 0;
        }
        m_pos = qBound(0, m_pos, 10);
        if (isSeparatorAt(m_pos))
            ++m_pos;
        m_sectionDigits.clear();
        m_typing = true;
    }
    if (isSeparator(c)) {
        // A separator ends a short part; after a full one it was already passed.
        if (!m_sectionDigits.isEmpty() && m_pos < 10)
            padSection();
        showTyped();
        return true;
    }
    if (m_pos >= 10)
        return true;
    m_text[m_pos] = c;
    m_sectionDigits += c;
    ++m_pos;
    if (isSeparatorAt(m_pos)) {
        ++m_pos;
        m_sectionDigits.clear();
    }
    if (m_pos >= 10)
        return finishTyping();
    showTyped();
    return true;
}

void DateBox::padSection()
{
    const Part s = partAt(m_pos - 1);
    m_text.replace(s.start, s.width, m_sectionDigits.right(s.width).rightJustified(s.width, QLatin1Char('0')));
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
        padSection();
    m_typing = false;
    const QDate typed = QDate::fromString(m_text, Format);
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
