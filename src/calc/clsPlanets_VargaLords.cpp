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

int clsPlanets::Decanate() const { return VargaLordRules::decanate(LysPlnt(1) + LysPlnt(13)); }
