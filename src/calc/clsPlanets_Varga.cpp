// Divisional charts: the sign of the lagna and of every body in the
// seventeen vargas, stored at each Calculate.
#include "calc/CalcErrors.h"
#include "calc/clsPlanets.h"

void clsPlanets::CalcVargaTable()
{
    for (int p = 0; p <= 12; ++p) {
        Varga::VargaCalc(LysPlnt(p), m_vargaRecord);
        for (int v = 1; v <= Varga::Count; ++v)
            m_vargaTable[p][v] = m_vargaRecord[v];
    }
}

QVariant clsPlanets::PrediVarga(int p, int v) const
{
    checkIndex(p, static_cast<int>(m_vargaTable.size()));
    checkIndex(v, static_cast<int>(m_vargaTable[0].size()));
    const qint16 sign = m_vargaTable[p][v];
    // Row 13 and chart 0 are never written: they answer empty.
    return sign == 0 ? QVariant() : QVariant(sign);
}
