/*
 * Works out the lords of divisional parts in two ways. Some rules use a body's cached sign and its
 * degree within the sign (Sign and KrishAmsha). Others read the sign stored in the varga table
 * through PrediVarga. The table-based methods therefore depend on CalcVargaTable having filled
 * m_vargaTable for the current positions. Chart numbers used here are 1 for the rasi, 6 for the
 * navamsha, and 5, 7, 8 and 17 for the other lords.
 */
#include "calc/clsPlanets.h"

#include "calc/SignRules.h"
#include "calc/VargaLordRules.h"
#include "platform/Numbers.h"

int clsPlanets::HoraLord(int p) { return VargaLordRules::horaLord(Sign(p), KrishAmsha(p)); }

int clsPlanets::DrekkanaLord(int p) { return VargaLordRules::drekkanaLord(Sign(p), KrishAmsha(p)); }

int clsPlanets::ChaturthamshLord(int p) { return VargaLordRules::chaturthamshLord(Sign(p), KrishAmsha(p)); }

int clsPlanets::PanchamAmshLord(int p) { return VargaLordRules::panchamAmshLord(KrishAmsha(p)); }

int clsPlanets::SastamshLord(int p) { return VargaLordRules::sastamshLord(KrishAmsha(p)); }

int clsPlanets::VarAshtamamshaLord(int p) { return VargaLordRules::varAshtamamshaLord(Sign(p), KrishAmsha(p)); }

int clsPlanets::NavamshLord(int p) const { return SignRules::signLord(NavamshSign(p)); }

bool clsPlanets::SashtiAmshaBenefic(int p) { return VargaLordRules::sashtiAmshaBenefic(Sign(p), KrishAmsha(p)); }

int clsPlanets::NavamshSign(int p) const { return VargaLordRules::navamshaSign(LysPlnt(p)); }

int clsPlanets::Decanate() const
{
    // The Sun's longitude with the value stored at the AyanamshaEntry slot added back before the
    // decanate rule is applied.
    return VargaLordRules::decanate(LysPlnt(PlanetIndex::Sun) + LysPlnt(PlanetIndex::AyanamshaEntry));
}

int clsPlanets::SaptamshaLord(int p) const { return SignRules::signLord(PrediVarga(p, 5).toInt()); }

int clsPlanets::DashamamshaLord(int p) const { return SignRules::signLord(PrediVarga(p, 7).toInt()); }

int clsPlanets::EkaDashamAmshaLord(int p) const { return SignRules::signLord(PrediVarga(p, 17).toInt()); }

int clsPlanets::DwaDashamamshaLord(int p) const { return SignRules::signLord(PrediVarga(p, 8).toInt()); }

int clsPlanets::PlanetInNavamsha(int p) const { return PrediVarga(p, 6).toInt(); }

// An empty cell reads as 0 through toInt, so two empty cells also compare equal.
bool clsPlanets::PlanetVargottama(int p) const { return PrediVarga(p, 1).toInt() == PrediVarga(p, 6).toInt(); }

int clsPlanets::PlanetGopuramsa(int p) const
{
    const int rasi = PrediVarga(p, 1).toInt();
    int count = 0;
    for (int v = 1; v <= 16; ++v) {
        // Chart 1 is compared with itself, so any body with a stored rasi sign counts at least 1.
        if (PrediVarga(p, v).toInt() == rasi)
            ++count;
    }
    // Counts above 13 answer 0, the same as no count.
    return count <= 13 ? count : 0;
}

// The atmakaraka is chosen from fresh degrees, then its navamsha sign is read from chart 6 of the
// table.
int clsPlanets::KarakamsaLagna() const { return PrediVarga(AtmaKaraka(), 6).toInt(); }
