#include "platform/gui/PropertyBag.h"

int PropertyBag::indexOf(const QString &key) const
{
    for (size_t i = 0; i < m_values.size(); ++i) {
        if (m_values[i].first.compare(key, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QVariant PropertyBag::ReadProperty(const QString &key, const QVariant &defaultValue) const
{
    int i = indexOf(key);
    return i < 0 ? defaultValue : m_values[size_t(i)].second;
}

// The default is part of the call so that a host may leave such values out;
// this bag stores every value, which reads back the same.
void PropertyBag::WriteProperty(const QString &key, const QVariant &value, const QVariant &)
{
    int i = indexOf(key);
    if (i < 0)
        m_values.emplace_back(key, value);
    else
        m_values[size_t(i)].second = value;
}

bool PropertyBag::contains(const QString &key) const { return indexOf(key) >= 0; }

QStringList PropertyBag::keys() const
{
    QStringList out;
    for (const auto &kv : m_values)
        out << kv.first;
    return out;
}

void PropertyBag::clear() { m_values.clear(); }
