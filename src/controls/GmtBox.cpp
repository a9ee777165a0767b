#include "controls/GmtBox.h"

#include "records/Place.h"

GmtBox::GmtBox(QWidget *parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("#99.99;_"));
    // Any text that comes in after a refused value, typed or set from code,
    // is the box's own again.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (m_refused.isEmpty())
            return;
        m_refused.clear();
        setToolTip(QString());
    });
}

void GmtBox::showStored(const QVariant &stored, const QString &owner)
{
    const auto minutes = Place::readGmt(stored);
    if (minutes) {
        setText(Place::gmtText(*minutes));
        return;
    }
    showRefused(stored, owner);
}

void GmtBox::showRefused(const QVariant &stored, const QString &owner)
{
    clear();
    // A blank stored value has nothing to name: the blank box says it.
    const QString text = stored.toString();
    if (text.trimmed().isEmpty())
        return;
    m_refused = text;
    m_owner = owner;
    setToolTip(refusalText(text, owner));
}

QString GmtBox::refusalText(const QString &stored, const QString &owner)
{
    // A stored text can be of any length; the message shows its start.
    constexpr int Shown = 40;
    const QString shown = stored.size() > Shown ? stored.left(Shown) + QStringLiteral("...") : stored;
    return QStringLiteral("The GMT difference stored for %1, \"%2\", is not valid. "
                          "Please enter a valid GMT difference (for example +05.30).")
        .arg(owner.isEmpty() ? QStringLiteral("this place") : owner, shown);
}
