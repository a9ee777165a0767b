#include "muhurtha/ElementChecks.h"

#include "calc/PlanetIndex.h"
#include "muhurtha/RuleChecksChart.h"
#include "muhurtha/RuleChecksPanchanga.h"

namespace ElementChecks {

namespace {

using namespace PlanetIndex;

MuhuRules::BodyValues signsOf(MomentFacts &f)
{
    MuhuRules::BodyValues v{};
    for (int body = 0; body < int(v.size()); ++body)
        v[body] = f.PlanetRashiNum(body);
    return v;
}

MuhuRules::BodyValues naksOf(MomentFacts &f)
{
    MuhuRules::BodyValues v{};
    for (int body = 1; body < int(v.size()); ++body)
        v[body] = f.NakOf(body);
    return v;
}

bool yoga(MomentFacts &f, int type)
{
    return MuhuRules::CheckYoga(f.Nakshatra(), f.Tithi(), f.WeekDayOfBirth(), type);
}

// The natal Moon sign of a partner; an absent chart reads as sign 0, which
// the partner checks answer with false.
int partnerMoonSign(MomentFacts &f, NatalChart who)
{
    const auto natal = f.Natal(who);
    return natal ? natal->sign : 0;
}

} // namespace

bool MoonNotBadFromNatal(const NatalMoon &natal, MomentFacts &f)
{
    return !MuhuRules::IsChandraBad(natal.sign, f.PlanetSign(Moon));
}

bool TaraGoodFromNatal(const NatalMoon &natal, MomentFacts &f)
{
    return MuhuRules::IsTaraGood(natal.nakshatra, f.Nakshatra());
}

bool Riktabad(MomentFacts &f) { return MuhuRules::GetTithiGroup(f.Tithi()) == 4; }
bool Uttarayan(MomentFacts &f) { return MuhuRules::IsUttarayan(f.GetSunAyan()); }
// The weekday's eighth of the daytime from the day's own sunrise to its
// sunset; where either is missing (polar day or night) there is none.
bool RahuKaal(MomentFacts &f)
{
    const std::optional<double> since = f.HoursSinceSunrise();
    if (!since)
        return false;
    const std::optional<double> daytime = f.DaytimeHours();
    return daytime && MuhuRules::IsRahuKaal(f.WeekDayOfBirth(), *since, *daytime);
}
bool YogaDP(MomentFacts &f) { return yoga(f, 10); }
bool YogaTP(MomentFacts &f) { return yoga(f, 11); }
bool YogaSD(MomentFacts &f) { return yoga(f, 1); }
bool YogaSSD(MomentFacts &f) { return yoga(f, 12); }
bool Panchak(MomentFacts &f) { return MuhuRules::IsPanchak(f.Nakshatra()); }

bool Bhadra(MomentFacts &f) { return MuhuRules::CheckBhadra(f.KaranNumber()); }

bool MoonDirGood(MomentFacts &f) { return MuhuRules::IsMoonDirGood(f.FindPlanetDirection(Moon), 1); }
bool Yogini(MomentFacts &f) { return MuhuRules::GetYoginiDir(f.Tithi()) != 0; }
bool DishaShula(MomentFacts &f) { return MuhuRules::IsDishaShula(f.WeekDayOfBirth(), 1); }

// Counted from the sunrise that opened the moment's day, so a moment before
// dawn is measured from the sunrise of the day before. Where no sunrise was
// found there is no window to be in.
bool VishDay(MomentFacts &f)
{
    const std::optional<double> since = f.HoursSinceSunrise();
    return since && MuhuRules::IsVishDay(0, f.WeekDayOfBirth(), *since);
}

// The tithi's window is counted from the tithi's own start: the sunrise it
// is placed after falls out of the sum, so any clock serves (midnight here)
// and the check holds the same with or without a sunrise.
bool VishTithi(MomentFacts &f)
{
    return MuhuRules::IsVishTithi(f.PlanetLongi(Moon), f.PlanetLongi(Sun), f.Tithi(), 0, f.GetBirthDecimalTime());
}

bool JupVenCombust(MomentFacts &f) { return MuhuRules::IsJupVenCombust(f.Combust(Jupiter), f.Combust(Venus)); }
bool LagnaShuddhi(MomentFacts &f) { return MuhuRules::CheckLagnaShuddhi(signsOf(f)); }
bool VedhaNak(MomentFacts &f) { return MuhuRules::IsVedhaNak(f.Nakshatra()); }
bool LattaDosha(MomentFacts &f) { return MuhuRules::IsLattaDosha(f.Nakshatra(), naksOf(f), f.PlanetLongi(Moon)); }
bool PaatDosha(MomentFacts &f) { return MuhuRules::IsPaatDosha(f.Nakshatra(), f.NakOf(Sun)); }
bool KrantiSamya(MomentFacts &f) { return MuhuRules::IsKrantiSamya(f.PlanetRashiNum(Sun), f.PlanetRashiNum(Moon)); }
bool YutiDosha(MomentFacts &f) { return MuhuRules::IsYutiDosha(f.Nakshatra(), naksOf(f)); }
bool JamitraDosha(MomentFacts &f) { return MuhuRules::IsJamitraDosha(signsOf(f)); }
bool EkargalaDosha(MomentFacts &) { return MuhuRules::IsEkargalaDosha(); }
bool UpagrahaDosha(MomentFacts &f) { return MuhuRules::IsUpagrahaDosha(f.NakOf(Sun), f.NakOf(Moon)); }
bool TithiDagdha(MomentFacts &f) { return MuhuRules::IsTithiDagdha(f.PlanetRashiNum(Sun), f.Tithi()); }
bool EarthSleeping(MomentFacts &f) { return MuhuRules::IsEarthSleeping(f.PlanetLongi(Sun)); }
// Vishnu's sleep is counted in tithis of the lunar months Ashadha to Kartika,
// which the Sun's sign alone places up to half a month wrong: the month is
// the one between the true new moons that hold the moment.
bool HariShayan(MomentFacts &f)
{
    return MuhuRules::IsHariShayan(f.Tithi(), f.LunarMonth(), f.IntercalaryMonth());
}
// The intercalary month is a mala masa, barred for beginnings as khar maas
// is, so it closes what khar maas closes.
bool KharMaas(MomentFacts &f) { return MuhuRules::GetKharMaas(f.PlanetSign(Sun)) || f.IntercalaryMonth(); }

bool BoySurya(MomentFacts &f)
{
    return MuhuRules::CheckBoySurya(partnerMoonSign(f, NatalChart::Boy), f.PlanetSign(Sun));
}

bool GirlGuru(MomentFacts &f)
{
    return MuhuRules::CheckGirlGuru(partnerMoonSign(f, NatalChart::Girl), f.PlanetSign(Jupiter));
}

bool BoyMoon(MomentFacts &f)
{
    return MuhuRules::CheckBoyMoon(partnerMoonSign(f, NatalChart::Boy), f.PlanetSign(Moon));
}

bool GirlMoon(MomentFacts &f)
{
    return MuhuRules::CheckGirlMoon(partnerMoonSign(f, NatalChart::Girl), f.PlanetSign(Moon));
}

} // namespace ElementChecks
