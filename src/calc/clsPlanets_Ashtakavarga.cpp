// Ashtakavarga: the points the seven planets and the lagna give each sign,
// per reference body, and their sums.
#include "calc/AshtakavargaRules.h"
#include "calc/clsPlanets.h"
#include "platform/Numbers.h"

#include <limits>

using AshtakavargaRules::toInteger16;

namespace {

// One more point in a 16-bit entry; an entry at its limit overflows.
void addPoint(qint16 &entry)
{
    if (entry == std::numeric_limits<qint16>::max())
        throw ConversionError{QStringLiteral("Overflow: %1 + 1").arg(entry)};
    ++entry;
}

} // namespace

QVariant clsPlanets::Ashtak(int i) const
{
    checkIndex(i, int(m_ashtak.size()));
    return QVariant::fromValue(m_ashtak[size_t(i)]);
}

void clsPlanets::setAshtak(int i, const QVariant &value)
{
    checkIndex(i, int(m_ashtak.size()));
    m_ashtak[size_t(i)] = toInteger16(value);
}

QVariant clsPlanets::AshTotal(int i) const
{
    checkIndex(i, int(m_ashTotal.size()));
    return QVariant::fromValue(m_ashTotal[size_t(i)]);
}

void clsPlanets::setAshTotal(int i, const QVariant &value)
{
    checkIndex(i, int(m_ashTotal.size()));
    m_ashTotal[size_t(i)] = toInteger16(value);
}

QVariant clsPlanets::AshVarga(int p, int s) const
{
    checkIndex(p, int(m_ashVarga.size()));
    checkIndex(s, int(m_ashVarga[0].size()));
    return QVariant::fromValue(m_ashVarga[size_t(p)][size_t(s)]);
}

void clsPlanets::setAshVarga(int p, int s, const QVariant &value)
{
    checkIndex(p, int(m_ashVarga.size()));
    checkIndex(s, int(m_ashVarga[0].size()));
    m_ashVarga[size_t(p)][size_t(s)] = toInteger16(value);
}

QVariant clsPlanets::AshComp(const std::array<QVariant, 12> &flags, const QVariant &s)
{
    const int sign = toInteger16(s);
    for (int i = 1; i <= 12; ++i) {
        if (toInteger16(flags[size_t(i - 1)]) != 1)
            continue;
        int k = i + sign - 1;
        if (k > 12)
            k -= 12;
        // A sign outside 1 to 12 can land outside the row.
        checkIndex(k, int(m_ashtak.size()));
        addPoint(m_ashtak[size_t(k)]);
    }
    return {};
}

void clsPlanets::AshTable()
{
    using AshtakavargaRules::contributors;
    std::array<int, 8> signs{};
    for (size_t c = 0; c < contributors.size(); ++c)
        signs[c] = PlanetRashiNum(contributors[c]);

    for (int s = 1; s <= 12; ++s)
        m_ashtak[size_t(s)] = 0;

    for (int body : AshtakavargaRules::tableOrder) {
        for (size_t c = 0; c < contributors.size(); ++c) {
            const std::uint16_t mask = AshtakavargaRules::beneficHouses(body, int(c));
            std::array<QVariant, 12> flags;
            for (int h = 1; h <= 12; ++h)
                flags[size_t(h - 1)] = (mask >> (h - 1)) & 1u ? 1 : 0;
            AshComp(flags, signs[c]);
        }
        for (int s = 1; s <= 12; ++s) {
            m_ashVarga[size_t(body)][size_t(s)] = m_ashtak[size_t(s)];
            m_ashtak[size_t(s)] = 0;
        }
    }

    // The lagna's own table stays out of the totals; body 9 has no table and
    // adds whatever a caller has written there.
    for (int s = 1; s <= 12; ++s) {
        int sum = 0;
        for (int p = 1; p <= 9; ++p)
            sum += m_ashVarga[size_t(p)][size_t(s)];
        m_ashTotal[size_t(s)] = toInteger16(sum);
    }
}
