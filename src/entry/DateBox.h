#pragma once
// A date field of the entry window. Typed digits fill the dd/MM/yyyy text
// from the caret, as in the masked birth-date boxes: a whole date typed over
// a selection is taken whole, a separator ends a short day, month or year
// ("1/3/200" is 01/03/0200). While typing, the keys that edit work as in any
// text field (Backspace, Delete, the arrows, Home and End, a selection and
// typing over it); the typed text is checked when the field is left (or at
// Enter). The field only ever holds a date in its range: a typed text that
// names no date in it (31/02/2027, a year past the last) is refused, and the
// field shows again the last date it took. Another window taking the focus
// does not leave the field: the typing stays as it is. Nor does the calendar
// pop-up: closed without a date picked (Escape, a click outside it), the
// field keeps its date and the typing goes on where it stood; a date picked
// in it is taken and ends the typing.
#include <QDateEdit>

#include <optional>

class QValidator;

class DateBox : public QDateEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget *parent = nullptr);

    // The text shown when a typed date is refused.
    void setRefusalText(const QString &text) { m_refusalText = text; }
    QString refusalText() const { return m_refusalText; }

    // True while a typed text waits to be checked.
    bool isTyping() const { return m_typing; }

    // Ends the typing as leaving the field does: the typed date is taken,
    // or refused (the field shows its last date again and takeRefusal tells).
    void EndTyping();

    // True once when a typed text was refused on leaving the field (or by
    // EndTyping); the caller tells the user.
    bool takeRefusal();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void startTyping();
    void resumeTyping();
    void stopTyping();
    void datePicked();
    void popupClosed();
    // The typing ended from outside (a date set from code or the calendar).
    bool typingIntact();
    void syncCaret();
    bool editKey(QKeyEvent *event);
    void typeDigit(QChar c);
    void typeSeparator();
    void clearSelection();
    // Ends the typing: the typed date is taken, or the last one shown
    // again. True when it was taken.
    bool finishTyping();
    QDate typedDate();
    void endSection(bool fromStart);
    void showTyped();

    bool m_typing = false;
    QString m_text;          // the text being typed over, always dd/MM/yyyy long
    int m_pos = 0;           // the caret in it
    QString m_sectionDigits; // the digits typed into the caret's part
    bool m_sectionFromStart = false; // ... from the start of that part
    bool m_refused = false;
    // The typing as it stood when the calendar pop-up opened over it.
    struct Typed {
        QString text;
        int pos = 0;
        QString sectionDigits;
        bool sectionFromStart = false;
        QDate date; // the field's date then
    };
    std::optional<Typed> m_underPopup;
    void restoreTyping(const Typed &typed);
    QString m_refusalText;
    const QValidator *m_validator = nullptr; // the widget's own, set aside while typing
};
