#pragma once
// The presence of each element that a rule check decides: each gathers the
// check's inputs from the moment and asks the check.
#include "muhurtha/ElementEval.h"

namespace ElementChecks {

bool MoonNotBadFromNatal(const NatalMoon &natal, MomentFacts &f); // "M12"
bool TaraGoodFromNatal(const NatalMoon &natal, MomentFacts &f);   // "TG"
bool Riktabad(MomentFacts &f);
bool Uttarayan(MomentFacts &f);
bool RahuKaal(MomentFacts &f);
bool YogaDP(MomentFacts &f);
bool YogaTP(MomentFacts &f);
bool YogaSD(MomentFacts &f);
bool YogaSSD(MomentFacts &f);
bool Panchak(MomentFacts &f);
bool Bhadra(MomentFacts &f);
bool MoonDirGood(MomentFacts &f);
bool Yogini(MomentFacts &f);
bool DishaShula(MomentFacts &f);
bool VishDay(MomentFacts &f);
bool VishTithi(MomentFacts &f);
bool JupVenCombust(MomentFacts &f);
bool LagnaShuddhi(MomentFacts &f);
bool VedhaNak(MomentFacts &f);
bool LattaDosha(MomentFacts &f);
bool PaatDosha(MomentFacts &f);
bool KrantiSamya(MomentFacts &f);
bool YutiDosha(MomentFacts &f);
bool JamitraDosha(MomentFacts &f);
bool EkargalaDosha(MomentFacts &f);
bool UpagrahaDosha(MomentFacts &f);
bool TithiDagdha(MomentFacts &f);
bool EarthSleeping(MomentFacts &f);
bool HariShayan(MomentFacts &f);
bool KharMaas(MomentFacts &f);
bool BoySurya(MomentFacts &f);
bool GirlGuru(MomentFacts &f);
bool BoyMoon(MomentFacts &f);
bool GirlMoon(MomentFacts &f);

} // namespace ElementChecks
