#pragma once
// A date field of the entry window. Typed digits fill the dd/MM/yyyy text
// from the caret, as in the masked birth-date boxes: a whole date typed over
// a selection is taken whole, a separator ends a short day, month or year
// ("1/3/200" is 01/03/0200), and every year the widget can hold (100 to
// 9999) can be typed. A typed text that names no date (31/02/2027) is never
// bent into one: it is refused and the field shows its last date again.
#include <QDateEdit>

class DateBox : public QDateEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget *parent = nullptr);

    // The text shown when a typed date is refused.
    void setRefusalText(const QString &text) { m_refusalText = text; }
    QString refusalText() const { return m_refusalText; }

    // True once when the field was left with a typed text that names no
    // date; the caller tells the user (the field already shows its last
    // date again).
    bool takeRefusal();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool typeCharacter(QChar c);
    // Ends the typing: the typed date is taken, or the last one shown
    // again. True when it was taken.
    bool finishTyping();
    void padSection();
    void showTyped();

    bool m_typing = false;
    QString m_text;           // the text being typed over, always dd/MM/yyyy long
    int m_pos = 0;            // the caret in it
    QString m_sectionDigits;  // the digits typed into the caret's section
    bool m_refused = false;
    QString m_refusalText;
};
