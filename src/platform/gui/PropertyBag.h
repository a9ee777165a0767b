#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>
#include <vector>

// The named property values that a host window saves for one of its controls:
// a value per key, read back with a default for a key that was never stored.
// Keys match without case; the write order is kept.
class PropertyBag {
public:
    QVariant ReadProperty(const QString &key, const QVariant &defaultValue = QVariant()) const;
    void WriteProperty(const QString &key, const QVariant &value, const QVariant &defaultValue = QVariant());

    bool contains(const QString &key) const;
    QStringList keys() const;
    void clear();

private:
    int indexOf(const QString &key) const;
    std::vector<std::pair<QString, QVariant>> m_values;
};
