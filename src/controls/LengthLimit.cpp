/*
 * Accepts text of at most m_max characters; longer input is rejected and signalled through
 * refused().
 */
#include "controls/LengthLimit.h"

LengthLimit::LengthLimit(int maxLength, QObject *parent) : QValidator(parent), m_max(maxLength) {}

QValidator::State LengthLimit::validate(QString &input, int &) const
{
    if (input.size() <= m_max)
        return Acceptable;
    emit const_cast<LengthLimit *>(this)->refused();
    return Invalid;
}
