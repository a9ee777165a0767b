#!/usr/bin/env python3
"""The shipped muhurtha catalogue and its English texts.

Writes, from the tables below:
  data/MUHU/10-MUHU.tsv, data/MUHU/11-SCORE.tsv, data/MUHU/12-MuhuConvert.tsv
  data/ENGLISH/60-Muhu.tsv            (table Muhu: headings, bands, element texts)
  data/ENGLISH/61-muhurtha-cnvt.sql   (table CNVT, category Muhurtha)

Run from the repository root after changing the catalogue:
  python3 tools/muhurtha_catalogue.py

Numbers: nakshatra 1 Ashwini .. 27 Revati; tithi 1..30 (15 full moon, 30 new
moon); weekday 1 Sunday .. 7 Saturday; lagna 1 Aries .. 12 Pisces; month
1..12 is the Vikrami month, the Sun's sign (1 while the Sun is in Aries).
"""
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def both(*days):
    """Tithis of both halves: n and n + 15 for n in 1..14; 15 is the full moon only."""
    out = set()
    for n in days:
        out.add(n)
        if n < 15:
            out.add(n + 15)
    return sorted(out)


def bright(*days):
    return sorted(days)


def dark(*days):
    """Tithis of the waning half by their number within the half (1..15, 15 the new moon)."""
    return sorted(n + 15 for n in days)


NOT_RIKTA = both(1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13) + [15]

# Prohibitions: the closed seasons, periods in which the texts forbid the
# activity that lists them. Their points outweigh everything else a muhurtha
# can score (checked in main), so a moment under one never outranks a
# permitted moment and its score stays below 0, which reads as 0 per cent.
PROHIBITIONS = ["HARISHAYAN", "KHARMAAS", "JUPVENCOMBUST"]
FORBIDDEN = -150

# The doshas of a wedding are faults that the texts weigh and count, not
# seasons. The texts keep the upagraha, the fallen (paat) and the kicked
# (latta) star each to certain countries, and bid the pierced (vedha) star be
# left in every country. So those three weigh least, as the poison hours do;
# vedha, shunned everywhere, as Bhadra does; the others as an ordinary fault:
# the burnt tithi as the rikta tithi, whose fruit it likewise withholds, and
# yuti, jamitra, kranti samya and ekargala, which no country is said to
# drop, as rikta and the lagna's purity. Several together forbid: the engine
# closes a moment that carries DOSHAS_THAT_CLOSE of them at once, as a
# prohibition closes it.
DOSHAS = {
    "LATTADOSHA": -5, "PAATDOSHA": -5, "UPAGRAHADOSHA": -5,
    "YUTIDOSHA": -8, "JAMITRADOSHA": -8, "KRANTISAMYA": -8, "EKARGALADOSHA": -8,
    "TITHIDAGDHADOSHA": -8,
    "VEDHANAK": -10,
}
DOSHAS_THAT_CLOSE = 3

# Points of each element code and whether it always counts toward the
# attainable score. Favourable codes that a perfect moment has count always;
# rare bonus yogas and every fault count only when present.
SCORE = [
    ("T", 10, 1), ("N", 15, 1), ("D", 8, 1), ("D2", 5, 1), ("L", 10, 1), ("L2", 6, 1),
    ("M12", 8, 1), ("TG", 8, 1), ("M", 6, 1), ("KP", 8, 1), ("SP", 12, 1),
    ("RIKTABAD", -8, 0), ("UTTARAYAN", 5, 1), ("RAHUKAAL", -6, 0),
    ("DP", 4, 0), ("TP", 6, 0), ("PH", -6, 0), ("SD", 5, 0), ("SSD", 6, 0),
    ("DP2", -4, 0), ("TP2", -6, 0), ("MN", 4, 1), ("BHADRA", 4, 0), ("BHADRABAD", -10, 0),
    ("MDIR", 5, 1), ("YOGNIV", -3, 0), ("DISHASHULA", -8, 0), ("VISHDAY", -5, 0),
    ("VISHTITHI", -5, 0), ("JUPVENCOMBUST", FORBIDDEN, 0), ("LAGNASHUDDHI", -8, 0),
    ("VEDHANAK", DOSHAS["VEDHANAK"], 0), ("LATTADOSHA", DOSHAS["LATTADOSHA"], 0),
    ("PAATDOSHA", DOSHAS["PAATDOSHA"], 0), ("KRANTISAMYA", DOSHAS["KRANTISAMYA"], 0),
    ("YUTIDOSHA", DOSHAS["YUTIDOSHA"], 0), ("JAMITRADOSHA", DOSHAS["JAMITRADOSHA"], 0),
    ("EKARGALADOSHA", DOSHAS["EKARGALADOSHA"], 0),
    ("UPAGRAHADOSHA", DOSHAS["UPAGRAHADOSHA"], 0),
    ("TITHIDAGDHADOSHA", DOSHAS["TITHIDAGDHADOSHA"], 0),
    ("EARTHSLEEPING", -8, 0), ("HARISHAYAN", FORBIDDEN, 0), ("KHARMAAS", FORBIDDEN, 0),
    ("BOYSURYA", 5, 0), ("GIRLGURU", 5, 0), ("BOYMOON", 5, 0), ("GIRLMOON", 5, 0),
]

# Fault sets shared by many muhurthas.
USUAL = ["RIKTABAD", "BHADRABAD", "RAHUKAAL"]
GREAT_RITE = ["JUPVENCOMBUST", "HARISHAYAN", "KHARMAAS"]
# Combust Jupiter or Venus and khar maas forbid the same works.
LASTING_WORK = ["JUPVENCOMBUST", "KHARMAAS"]
MARRIAGE_DOSHAS = ["LATTADOSHA", "PAATDOSHA", "KRANTISAMYA", "YUTIDOSHA", "JAMITRADOSHA",
                   "UPAGRAHADOSHA"]
PERSONAL = ["M12", "TG"]


def muhurtha(code, name, category, pred, n, t=None, d=None, l=None, m=None,
             tcode="T", dcode="D", lcode="L", mcode="M", good=(), faults=(), heading=None):
    items = ["N:%d" % x for x in n]
    if t:
        items += ["%s:%d" % (tcode, x) for x in t]
    if d:
        items += ["%s:%d" % (dcode, x) for x in d]
    if l:
        items += ["%s:%d" % (lcode, x) for x in l]
    if m:
        items += ["%s:%d" % (mcode, x) for x in m]
    good = list(good)
    # The attainable score finds a code by a plain text search of the best
    # moment's elements, where "SD" is found inside "SSD"; where both yogas
    # would be listed, the stronger one stands alone.
    if "SSD" in good and "SD" in good:
        good.remove("SD")
    items += good + list(faults)
    return dict(code=code, name=name, category=category, pred=pred, val=items,
                heading=heading or name)


CATALOGUE = [
    # ---------------------------------------------------------------- Business
    muhurtha("SHOPOPEN", "Opening a Shop", "Business", "TRADENAK",
             n=[1, 4, 5, 8, 12, 13, 14, 17, 21, 26, 27], t=both(2, 3, 5, 7, 10, 12, 13),
             d=[2, 4, 5, 6], l=[2, 5, 8, 11], lcode="L2",
             good=PERSONAL + ["SD", "SSD", "DP", "TP"],
             faults=USUAL + ["VISHTITHI", "TITHIDAGDHADOSHA"]),
    muhurtha("NEWVENTURE", "Starting a New Enterprise", "Business", "TRADENAK",
             n=[8, 12, 13, 14, 21, 26], t=both(2, 3, 5, 7, 11, 13), d=[4, 5, 6],
             l=[2, 5, 8, 11], lcode="L2", good=PERSONAL + ["SD", "SSD", "DP", "TP"],
             faults=USUAL + ["TITHIDAGDHADOSHA"]),
    muhurtha("INDUSTRY", "Starting an Industry or Factory", "Business", "INDUSTRYNAK",
             n=[1, 8, 13], t=both(2, 3, 5, 7, 11, 13), d=[4, 5, 6], l=[2, 5, 8, 11],
             lcode="L2", good=PERSONAL + ["SD", "SSD", "TP"],
             faults=USUAL + ["TITHIDAGDHADOSHA", "EARTHSLEEPING"]),
    muhurtha("STOCKBUY", "Buying Stock for Trade", "Business", "TRADENAK",
             n=[8, 13, 17, 1], t=both(10, 2, 3, 5, 7, 11), d=[5, 7], dcode="D2",
             good=PERSONAL + ["DP", "TP", "SD"], faults=USUAL),
    muhurtha("SELLGOODS", "Selling Goods for Profit", "Business", "TRADENAK",
             n=[1, 4, 5, 8, 12, 13, 14, 17, 21, 26, 27], t=NOT_RIKTA, d=[2, 4, 5],
             good=PERSONAL + ["SD", "SSD"], faults=USUAL),

    # ------------------------------------------------------ Buying and Selling
    muhurtha("VEHICLEBUY", "Buying a Vehicle", "BUYSELL", "VEHICLENAK",
             n=[1, 5, 7, 8, 13, 14, 15, 17, 22, 23, 24, 27], t=both(2, 3, 5, 7, 10, 11, 13),
             d=[2, 4, 5, 6], l=[2, 3, 4, 7, 9, 12], lcode="L2",
             good=PERSONAL + ["SD", "SSD", "DP", "TP"], faults=USUAL),
    muhurtha("JEWELBUY", "Buying Gold and Jewellery", "BUYSELL", "JEWELNAK",
             n=[1, 8, 13, 14, 15, 17, 23, 27], t=NOT_RIKTA, d=[1, 2, 4, 5, 6],
             good=PERSONAL + ["SD", "SSD", "DP", "TP"], faults=USUAL),
    muhurtha("CLOTHESBUY", "Buying New Clothes", "BUYSELL", "JEWELNAK",
             n=[1, 4, 7, 8, 12, 13, 14, 15, 16, 23, 27], t=NOT_RIKTA, d=[2, 4, 5, 6],
             good=PERSONAL + ["SD", "SSD"], faults=USUAL),
    muhurtha("LANDBUY", "Buying Land or a Plot", "BUYSELL", "LANDNAK",
             n=[1, 4, 5, 7, 8, 12, 13, 15, 17, 21, 22, 23, 24, 26], t=NOT_RIKTA,
             d=[2, 4, 5, 7], l=[2, 5, 8, 11], good=PERSONAL + ["SD", "SSD", "DP", "TP"],
             faults=USUAL + ["TITHIDAGDHADOSHA"]),
    muhurtha("HOUSEBUY", "Buying a House", "BUYSELL", "LANDNAK",
             n=[5, 7, 9, 10, 11, 16, 19, 27], t=both(1, 6, 11), d=[5, 6],
             l=[2, 3, 5, 7, 8], good=PERSONAL + ["SD", "SSD", "DP", "TP"], faults=USUAL),
    muhurtha("CATTLEBUY", "Buying Cattle", "BUYSELL", "CATTLENAK",
             n=[1, 7, 8, 13, 15, 16, 18, 27], t=NOT_RIKTA, d=[2, 3, 4, 7], l=[2],
             lcode="L2", good=PERSONAL + ["SD"], faults=USUAL),

    # ------------------------------------------------------------ Construction
    muhurtha("FOUNDATION", "Laying the Foundation", "Construction", "FOUNDNAK",
             n=[4, 5, 12, 13, 14, 18, 21, 22],
             t=both(1, 3, 5, 7, 11, 13, 2, 6, 10) + [15], d=[2, 4, 5, 6],
             # The griharambha months Vaishakha, Shravana, Kartika and Magha;
             # Shravana and Kartika lie in Vishnu's sleep, which this rule
             # does not bar.
             l=[2, 5, 8, 11], m=[1, 4, 7, 10],
             good=PERSONAL + ["SD", "SSD"],
             faults=USUAL + LASTING_WORK + ["EARTHSLEEPING", "PH", "LAGNASHUDDHI",
                                            "TITHIDAGDHADOSHA"]),
    muhurtha("DOORFRAME", "Fixing the Main Door", "Construction", "FOUNDNAK",
             n=[4, 5, 12, 14, 17, 21, 26, 27], t=NOT_RIKTA, d=[4, 6], dcode="D2",
             l=[3, 6, 9, 12], lcode="L2", good=PERSONAL + ["SD"],
             faults=USUAL + ["PH"]),
    muhurtha("WELLDIG", "Digging a Well or Borewell", "Construction", "WELLNAK",
             n=[4, 8, 10, 13, 17, 22, 26, 27], t=NOT_RIKTA, d=[2, 4, 5, 6], l=[4, 10, 12],
             good=PERSONAL + ["SD"],
             faults=USUAL + ["EARTHSLEEPING"] + LASTING_WORK),
    muhurtha("RENOVATION", "Repairing or Renovating a House", "Construction", "FOUNDNAK",
             n=[4, 5, 12, 14, 17, 21, 22, 26], t=NOT_RIKTA, d=[2, 4, 5],
             l=[2, 4, 7], lcode="L2", good=PERSONAL + ["SD"],
             faults=USUAL + ["PH", "EARTHSLEEPING"]),
    muhurtha("DEMOLITION", "Demolishing an Old Building", "Construction", "DEMOLISHNAK",
             n=[2, 6, 9, 10, 11, 18, 19, 20, 25], t=dark(1, 2, 3, 5, 6, 7, 10, 11, 13),
             tcode="KP", d=[3, 7], dcode="D2", good=["M12"],
             faults=["RAHUKAAL"]),

    # ------------------------------------------------------------------- Court
    muhurtha("LAWSUIT", "Filing a Lawsuit", "Court", "LAWNAK",
             n=[1, 4, 5, 8, 12, 13, 14, 17, 23, 27], t=NOT_RIKTA, d=[1, 2, 4, 5, 6],
             l=[1], lcode="L2", good=PERSONAL + ["SD"],
             faults=USUAL + ["DP2", "TP2"]),
    muhurtha("LAWSUIT2", "Filing a Case (Alternative Rules)", "Court", "ENEMYNAK",
             n=[2, 6, 9, 10, 11, 18, 19, 20, 25], t=both(3, 5, 8, 10, 13) + [15],
             d=[1, 4, 5, 6], l=[3, 6, 7, 8, 11], lcode="L2", good=PERSONAL + ["BHADRA"],
             faults=["RIKTABAD", "RAHUKAAL", "DP2", "TP2"]),
    muhurtha("ENEMYACTION", "Acting Against an Opponent", "Court", "ENEMYNAK",
             n=[2, 6, 9, 10, 11, 18, 19, 20, 25], t=both(3, 5, 8, 10, 13),
             d=[3, 7], good=PERSONAL + ["BHADRA"], faults=["RAHUKAAL", "DP2", "TP2"]),
    muhurtha("PETITION", "Submitting a Petition or Appeal", "Court", "LAWNAK",
             n=[1, 5, 8, 13, 14, 17, 27], t=NOT_RIKTA, d=[2, 4, 5, 6],
             good=PERSONAL + ["SD", "SSD"], faults=USUAL + ["DP2"]),
    muhurtha("SETTLEMENT", "Settling a Dispute", "Court", "LAWNAK",
             n=[4, 5, 12, 14, 17, 21, 26, 27], t=NOT_RIKTA, d=[2, 4, 5, 6],
             good=PERSONAL + ["SD", "SSD"], faults=USUAL),

    # --------------------------------------------------------------- Education
    muhurtha("AKSHARA", "Aksharabhyasa (First Letters)", "Education", "LEARNNAK",
             n=[1, 6, 7, 13, 14, 15, 22, 27], t=bright(2, 3, 5, 6, 7, 10, 11, 12, 13),
             tcode="SP", d=[2, 4, 5, 6], l=[2, 3, 6, 7], good=PERSONAL + ["UTTARAYAN", "SD"],
             faults=USUAL + LASTING_WORK),
    muhurtha("VIDYARAMBHA", "Beginning Studies (Vidyarambha)", "Education", "LEARNNAK",
             n=[5, 6, 7, 8, 13, 14, 15, 22, 23, 24], t=both(2, 3, 5, 6, 10, 11) + [16],
             d=[1, 4, 5, 6], l=[3, 6, 9, 12], good=PERSONAL + ["SD", "SSD"],
             faults=USUAL + LASTING_WORK),
    muhurtha("VEDICSTUDY", "Beginning Sacred Studies", "Education", "LEARNNAK",
             n=[8, 22, 23], t=both(2, 3, 5, 6, 10, 11), d=[1, 4, 5, 6], l=[3, 6, 9, 12],
             good=PERSONAL + ["UTTARAYAN", "SD"], faults=USUAL + LASTING_WORK),
    muhurtha("ARTSTUDY", "Learning Music or Dance", "Education", "ARTSNAK",
             n=[8, 13, 17, 18, 21, 23, 24, 26, 27], t=both(2, 3, 5, 6, 10, 11),
             d=[2, 4, 5, 6], good=PERSONAL + ["SD"], faults=USUAL),
    muhurtha("ASTROSTUDY", "Beginning the Study of Astrology", "Education", "LEARNNAK",
             n=[1, 7, 8, 13, 15, 19, 27], t=both(2, 3, 5, 6, 10, 11), d=[1, 4, 5, 6],
             good=PERSONAL + ["SD"], faults=USUAL),

    # ---------------------------------------------------------------- Election
    muhurtha("NOMINATION", "Filing an Election Nomination", "Election", "ELECTNAK",
             n=[1, 2, 7, 8, 13, 14, 16, 20, 27], t=both(2, 3, 5, 6, 11, 13),
             d=[1, 2, 4, 5, 6], l=[2, 3, 4, 6, 7, 9, 12], lcode="L2",
             good=PERSONAL + ["SD", "SSD"], faults=USUAL),
    muhurtha("OATH", "Taking the Oath of Office", "Election", "OFFICENAK",
             n=[1, 4, 5, 7, 8, 12, 13, 17, 21, 22, 26, 27],
             t=bright(1, 2, 3, 5, 7, 10, 11, 13, 15), tcode="SP", d=[1, 4, 5, 6],
             l=[1, 2, 3, 4, 5, 9, 11, 12], good=PERSONAL + ["UTTARAYAN", "SD", "SSD"],
             faults=USUAL + ["JUPVENCOMBUST", "HARISHAYAN"]),
    muhurtha("CAMPAIGN", "Starting an Election Campaign", "Election", "ELECTNAK",
             n=[1, 5, 7, 8, 13, 14, 17, 22, 23, 27], t=both(2, 3, 5, 6, 11, 13),
             d=[1, 2, 4, 5, 6], dcode="D2", good=PERSONAL + ["SD", "SSD"], faults=USUAL),
    muhurtha("PARTYFOUND", "Founding a Party or Association", "Election", "OFFICENAK",
             n=[4, 12, 21, 26, 8, 13, 17], t=both(2, 3, 5, 7, 10, 11, 13), d=[2, 4, 5, 6],
             l=[2, 5, 8, 11], good=PERSONAL + ["SD", "SSD"], faults=USUAL),

    # ----------------------------------------------------------------- Farming
    muhurtha("PLOUGHING", "Ploughing the Fields", "Farming", "PLOUGHNAK",
             n=[4, 7, 8, 12, 13, 17, 19, 21, 26], t=both(1, 2, 3, 5, 7, 11, 12, 13) + [15],
             d=[2, 4, 5, 6], dcode="D2", l=[2, 3, 4, 10, 12],
             good=PERSONAL + ["SD"], faults=["BHADRABAD", "EARTHSLEEPING", "RIKTABAD"]),
    muhurtha("SOWING", "Sowing Seeds", "Farming", "SOWNAK",
             n=[1, 4, 8, 10, 12, 13, 14, 15, 17, 19, 21, 26, 27],
             t=both(1, 2, 3, 5, 7, 11, 13) + [15], l=[1, 2, 4, 6, 7, 8, 9, 10, 11, 12],
             lcode="L2", good=PERSONAL + ["SD"],
             faults=["BHADRABAD", "EARTHSLEEPING", "RIKTABAD"]),
    muhurtha("TREEPLANT", "Planting Trees", "Farming", "SOWNAK",
             n=[4, 12, 21, 26], t=both(1, 2, 3, 5, 7, 11, 13) + [15], d=[2, 4, 5, 6],
             dcode="D2", good=PERSONAL + ["SD"],
             faults=["BHADRABAD", "EARTHSLEEPING", "RIKTABAD"]),
    muhurtha("GARDEN", "Planting a Flower Garden", "Farming", "SOWNAK",
             n=[5, 7, 13, 14, 15, 17, 27], t=both(1, 2, 3, 5, 7, 11, 13) + [15],
             d=[2, 4, 5, 6], dcode="D2", good=PERSONAL + ["SD"],
             faults=["BHADRABAD", "EARTHSLEEPING", "RIKTABAD"]),
    muhurtha("HARVEST", "Reaping the Harvest", "Farming", "HARVESTNAK",
             n=[2, 4, 5, 6, 8, 10, 12, 13, 16, 17, 21, 22], t=both(1, 2, 3, 5, 6, 7, 10, 13) + [15],
             l=[2, 3, 6, 7, 9, 12], good=PERSONAL + ["SD"], faults=["BHADRABAD", "RIKTABAD"]),
    muhurtha("GRAINSTORE", "Storing Grain", "Farming", "HARVESTNAK",
             n=[2, 4, 5, 6, 7, 8, 10, 11, 12, 13, 15, 17, 19, 22, 27],
             t=both(1, 2, 3, 5, 7, 10, 11, 13) + [15], d=[2, 5, 6, 7],
             l=[2, 3, 5, 6, 8, 9, 11, 12], lcode="L2", good=PERSONAL + ["SD", "DP", "TP"],
             faults=["BHADRABAD", "RIKTABAD"]),
    muhurtha("FARMLANDBUY", "Buying Farm Land", "Farming", "LANDNAK",
             n=[1, 4, 5, 7, 8, 12, 22, 24, 26], t=NOT_RIKTA, d=[2, 4, 7],
             good=PERSONAL + ["SD", "DP", "TP"], faults=USUAL),

    # --------------------------------------------------------------- Financial
    muhurtha("LENDING", "Lending Money", "FINANCE", "MONEYNAK",
             n=[1, 4, 5, 8, 13, 14, 17, 21, 22, 26, 27], t=NOT_RIKTA, d=[1, 2, 4, 5, 7],
             dcode="D2", good=PERSONAL + ["SD"], faults=USUAL + ["DP2", "TP2"]),
    muhurtha("BORROWING", "Borrowing Money", "FINANCE", "MONEYNAK",
             n=[1, 4, 5, 8, 12, 13, 14, 17, 21, 22, 26, 27], t=NOT_RIKTA, d=[2, 4, 5, 6],
             dcode="D2", good=PERSONAL + ["SD"], faults=USUAL + ["DP2", "TP2"]),
    muhurtha("INVESTMENT", "Making an Investment", "FINANCE", "MONEYNAK",
             n=[1, 5, 7, 8, 12, 13, 14, 17, 21, 22, 23, 24, 26, 27],
             t=both(1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13), d=[2, 5, 7], dcode="D2",
             l=[2, 5, 8, 11], good=PERSONAL + ["SD", "SSD", "DP", "TP"], faults=USUAL),
    muhurtha("BANKACCOUNT", "Opening a Bank Account", "FINANCE", "MONEYNAK",
             n=[1, 5, 7, 8, 12, 13, 14, 17, 21, 22, 23, 24, 26, 27],
             t=both(1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13), d=[2, 4, 5, 6], dcode="D2",
             l=[2, 5, 8, 11], lcode="L2", good=PERSONAL + ["SD", "DP", "TP"], faults=USUAL),
    muhurtha("DEBTCOLLECT", "Recovering a Debt", "FINANCE", "DEBTNAK",
             n=[3, 7, 10, 12, 19, 24], t=NOT_RIKTA, d=[3, 6], dcode="D2",
             good=PERSONAL + ["DP", "TP"], faults=["RIKTABAD", "RAHUKAAL"]),

    # ---------------------------------------------------------- Entering a House
    muhurtha("GRIHAPRAVESH", "Entering a New House (Griha Pravesh)", "ENTERHOME", "HOMENAK",
             n=[4, 5, 12, 14, 17, 21, 26, 27], t=bright(2, 3, 5, 7, 10, 11, 13) + [16],
             # Kartika and Margashirsha are middling months for entering a house.
             d=[2, 4, 5, 6], l=[2, 5, 8, 11], m=[10, 11, 1, 2, 7, 8],
             good=PERSONAL + ["UTTARAYAN", "SD", "SSD"],
             faults=USUAL + GREAT_RITE + ["LAGNASHUDDHI", "TITHIDAGDHADOSHA"]),
    muhurtha("RENOVATEDENTRY", "Re-entering a Renovated House", "ENTERHOME", "HOMENAK",
             n=[4, 5, 12, 14, 17, 21, 22, 23, 24, 26, 27], t=NOT_RIKTA, d=[2, 4, 5, 6],
             l=[2, 5, 8, 11], m=[10, 11, 1, 2, 7, 8], mcode="MN",
             good=PERSONAL + ["SD", "SSD"], faults=USUAL + ["JUPVENCOMBUST", "KHARMAAS"]),
    muhurtha("RENTEDHOUSE", "Moving into a Rented House", "ENTERHOME", "HOMENAK",
             n=[5, 13, 17, 4, 12, 21, 26], t=NOT_RIKTA, d=[2, 4, 5, 6], l=[2, 5, 8, 11],
             good=PERSONAL + ["SD"], faults=USUAL),
    muhurtha("OFFICEMOVE", "Moving into a New Office", "ENTERHOME", "HOMENAK",
             n=[1, 4, 5, 8, 12, 13, 17, 21, 26, 27], t=NOT_RIKTA, d=[2, 4, 5, 6],
             l=[2, 5, 8, 11], lcode="L2", good=PERSONAL + ["SD", "SSD"], faults=USUAL),

    # ---------------------------------------------------------- Janma Sanskars
    muhurtha("NAMAKARANA", "Naming Ceremony (Namakarana)", "BIRTHRITES", "SANSKARNAK",
             n=[1, 4, 5, 7, 8, 10, 12, 13, 15, 17, 21, 22, 23, 24, 26, 27],
             t=both(1, 2, 3, 5, 7, 10, 11, 13), d=[2, 4, 5, 6], l=[2, 5, 8, 11],
             lcode="L2", good=PERSONAL + ["SD"], faults=USUAL),
    muhurtha("ANNAPRASHANA", "First Feeding of Grain (Annaprashana)", "BIRTHRITES",
             "SANSKARNAK", n=[1, 4, 5, 7, 8, 12, 13, 14, 15, 17, 21, 22, 23, 24, 26, 27],
             t=both(2, 3, 5, 7, 10, 13) + [15], d=[2, 4, 5, 6],
             l=[2, 3, 4, 5, 6, 7, 9, 10, 11], lcode="L2", good=PERSONAL + ["SD"],
             faults=USUAL),
    muhurtha("MUNDAN", "First Tonsure (Mundan)", "BIRTHRITES", "SANSKARNAK",
             n=[1, 5, 7, 8, 13, 14, 15, 18, 22, 23, 24, 27], t=bright(2, 3, 5, 7, 10, 11, 13),
             tcode="SP", d=[2, 4, 5, 6], l=[2, 3, 4, 6, 7, 10, 12], m=[10, 11, 1, 2, 3],
             good=PERSONAL + ["UTTARAYAN", "SD"], faults=USUAL + GREAT_RITE),
    muhurtha("KARNAVEDHA", "Ear Piercing (Karnavedha)", "BIRTHRITES", "SANSKARNAK",
             n=[1, 5, 7, 8, 13, 14, 17, 22, 23, 27], t=both(2, 3, 5, 6, 7, 10, 11, 12, 13),
             d=[2, 4, 5, 6], l=[2, 3, 4, 6, 7, 9, 12], lcode="L2",
             good=PERSONAL + ["SD"], faults=USUAL + GREAT_RITE),
    muhurtha("UPANAYANA", "Sacred Thread Ceremony (Upanayana)", "BIRTHRITES", "UPANAYANANAK",
             n=[1, 4, 5, 7, 8, 12, 13, 14, 15, 17, 21, 22, 23, 24, 26, 27],
             t=bright(2, 3, 5, 7, 10, 13), tcode="SP", d=[2, 4, 5, 6],
             l=[1, 2, 3, 4, 6, 7, 11], m=[10, 11, 1, 2, 3],
             good=PERSONAL + ["UTTARAYAN", "SD", "SSD"],
             faults=USUAL + GREAT_RITE + ["LAGNASHUDDHI"]),
    muhurtha("NISHKRAMANA", "First Outing of the Child (Nishkramana)", "BIRTHRITES",
             "SANSKARNAK", n=[1, 5, 7, 8, 13, 17, 22, 23, 27],
             t=both(2, 3, 5, 7, 10, 11, 13), d=[2, 4, 5, 6], dcode="D2",
             good=PERSONAL + ["SD"], faults=USUAL),
    muhurtha("SEEMANTHA", "Seemantha (Blessing of the Mother)", "BIRTHRITES", "SANSKARNAK",
             n=[4, 5, 7, 8, 12, 13, 21, 22, 27], t=both(1, 2, 3, 5, 7, 10, 11, 12, 13),
             d=[2, 4, 5, 6], l=[1, 2, 3, 4, 6, 7, 9, 10, 11, 12], lcode="L2",
             good=PERSONAL + ["SD"], faults=USUAL),
    muhurtha("PUMSAVANA", "Pumsavana", "BIRTHRITES", "SANSKARNAK",
             n=[8, 22, 13], t=both(1, 2, 3, 5, 7, 10, 11, 13), d=[2, 4, 5, 6],
             l=[1, 2, 5, 7, 8, 9, 10, 11, 12], lcode="L2", good=PERSONAL + ["SD"],
             faults=USUAL),

    # --------------------------------------------------------------------- Job
    muhurtha("JOBJOIN", "Joining a New Job", "Job", "JOBNAK",
             n=[1, 4, 5, 8, 12, 13, 17, 21, 22, 26, 27], t=both(2, 3, 5, 7, 10, 11, 12, 13) + [15],
             d=[2, 4, 5, 6], l=[2, 5, 8, 11], good=PERSONAL + ["SD", "SSD"], faults=USUAL),
    muhurtha("TAKECHARGE", "Taking Charge of a Post", "Job", "JOBNAK",
             n=[4, 6, 8, 12, 21, 22, 23, 24, 26], t=both(2, 3, 5, 7, 10, 11, 12, 13) + [15],
             d=[1, 4, 5, 6], l=[2, 5, 8, 11], good=PERSONAL + ["SD", "SSD"], faults=USUAL),
    muhurtha("HIRESTAFF", "Hiring Staff", "Job", "JOBNAK",
             n=[1, 4, 8, 12, 13, 17, 21, 26, 27], t=NOT_RIKTA, d=[1, 2, 4, 5, 6],
             dcode="D2", l=[2, 5, 8, 11], good=PERSONAL + ["SD"], faults=USUAL),
    muhurtha("INTERVIEW", "Attending an Interview", "Job", "JOBNAK",
             n=[1, 5, 8, 13, 14, 17, 27], t=NOT_RIKTA, d=[2, 4, 5, 6], dcode="D2",
             good=PERSONAL + ["SD", "SSD"], faults=USUAL),
    muhurtha("UNIFORMJOIN", "Joining the Army or Police", "Job", "JOBNAK",
             n=[1, 4, 5, 8, 12, 13, 17, 21, 22, 26, 27], t=NOT_RIKTA,
             d=[2, 3, 4, 5, 6], l=[1, 5, 8, 10], lcode="L2", good=PERSONAL + ["SD"],
             faults=["RIKTABAD", "RAHUKAAL"]),

    # ----------------------------------------------------------------- Journey
    muhurtha("JOURNEYEAST", "Journey towards the East", "Journey", "JOURNEYNAK",
             n=[1, 4, 5, 7, 8, 13, 17, 22, 23, 27], t=both(2, 3, 5, 7, 10, 11, 13) + [16],
             l=[1, 2, 4, 5, 7, 9], good=PERSONAL + ["MDIR", "SD"],
             faults=USUAL + ["DISHASHULA", "VISHDAY"]),
    muhurtha("JOURNEYSOUTH", "Journey towards the South", "Journey", "JOURNEYNAK",
             n=[1, 5, 7, 8, 11, 12, 13, 17, 22], t=both(2, 3, 5, 7, 10, 11, 13) + [16],
             d=[1, 2, 4, 6], dcode="D2", l=[1, 2, 4, 5, 7, 9], good=PERSONAL + ["SD"],
             faults=USUAL + ["PH", "VISHDAY"]),
    muhurtha("JOURNEYWEST", "Journey towards the West", "Journey", "JOURNEYNAK",
             n=[1, 5, 7, 8, 13, 17, 20, 21, 22, 23, 27], t=both(2, 3, 5, 7, 10, 11, 13) + [16],
             d=[2, 4, 5], dcode="D2", l=[1, 2, 4, 5, 7, 9], good=PERSONAL + ["SD"],
             faults=USUAL + ["VISHDAY"]),
    muhurtha("JOURNEYNORTH", "Journey towards the North", "Journey", "JOURNEYNAK",
             n=[1, 5, 7, 8, 13, 17, 22, 23, 24, 26, 27], t=both(2, 3, 5, 7, 10, 11, 13) + [16],
             d=[1, 2, 5, 6], dcode="D2", l=[1, 2, 4, 5, 7, 9], good=PERSONAL + ["SD"],
             faults=USUAL + ["VISHDAY"]),
    muhurtha("PILGRIMAGE", "Setting out on a Pilgrimage", "Journey", "JOURNEYNAK",
             n=[1, 5, 7, 8, 13, 17, 22, 23, 27], t=both(2, 3, 5, 7, 10, 11, 13),
             d=[2, 4, 5, 6], dcode="D2", l=[1, 2, 4, 5, 7, 9], lcode="L2",
             good=PERSONAL + ["SD", "SSD"], faults=USUAL + LASTING_WORK),
    muhurtha("AIRTRAVEL", "Travelling by Air", "Journey", "JOURNEYNAK",
             n=[1, 5, 7, 8, 13, 17, 22, 23, 27], t=both(2, 3, 5, 7, 10, 11, 13),
             d=[2, 4, 5, 6], dcode="D2", l=[3, 7, 11], good=PERSONAL + ["SD"],
             faults=USUAL),
    muhurtha("SEAVOYAGE", "Setting out on a Sea Voyage", "Journey", "JOURNEYNAK",
             n=[1, 5, 7, 8, 13, 17, 22, 23, 27], t=both(2, 3, 5, 7, 10, 11, 13),
             d=[2, 4, 5, 6], dcode="D2", l=[4], good=PERSONAL + ["SD"], faults=USUAL),

    # ---------------------------------------------------------------- Marriage
    # The texts reject for a wedding the waning half only from its 11th tithi
    # on (and the empty, 6th, 8th and 12th tithis of either half): the waning
    # 1st, 2nd, 3rd, 5th, 7th and 10th are accepted beside the bright ones.
    muhurtha("VIVAHA", "Marriage (Vivaha)", "Marriage", "MARRIAGENAK",
             n=[4, 5, 10, 12, 13, 15, 17, 19, 21, 26, 27],
             t=bright(2, 3, 5, 7, 10, 11, 13) + dark(1, 2, 3, 5, 7, 10), d=[2, 4, 5, 6],
             l=[2, 3, 4, 5, 6, 7, 9, 11], m=[1, 2, 3, 8, 10, 11],
             good=PERSONAL + ["SD", "SSD"],
             faults=USUAL + GREAT_RITE + ["LAGNASHUDDHI"] + MARRIAGE_DOSHAS
             + ["TITHIDAGDHADOSHA"]),
    muhurtha("ENGAGEMENT", "Engagement (Vagdana)", "Marriage", "MARRIAGENAK",
             n=[4, 5, 10, 12, 13, 15, 17, 19, 21, 22, 23, 26, 27],
             t=bright(2, 3, 5, 7, 10, 11, 13), tcode="SP", d=[2, 4, 5, 6],
             good=PERSONAL + ["UTTARAYAN", "SD", "SSD"],
             faults=USUAL + LASTING_WORK),
    muhurtha("NUPTIALS", "Nuptials (Garbhadhana)", "Marriage", "NUPTIALNAK",
             n=[4, 12, 15, 17, 21, 22, 24, 26, 27],
             t=both(1, 2, 3, 5, 6, 7, 10, 11, 12, 13), d=[2, 4, 5, 6],
             l=[2, 3, 4, 5, 6, 7, 12], good=PERSONAL + ["SD"], faults=USUAL),

    # ----------------------------------------------------------- Miscellaneous
    muhurtha("MEDICALTREAT", "Starting Medical Treatment", "Miscellaneous", "HEALNAK",
             n=[1, 4, 5, 7, 8, 12, 13, 14, 15, 17, 21, 22, 23, 24, 26, 27], t=NOT_RIKTA,
             d=[1, 2, 4, 5, 6], dcode="D2", l=[1, 4, 7, 10], good=PERSONAL + ["SD"],
             faults=USUAL + ["DP2", "TP2"]),
    muhurtha("SURGERY", "Undergoing Surgery", "Miscellaneous", "SURGERYNAK",
             n=[6, 9, 18, 19], t=both(4, 9, 14), d=[3, 7], good=PERSONAL,
             faults=["DP2", "TP2", "RAHUKAAL"]),
    muhurtha("HAIRCUT", "Haircut and Shaving", "Miscellaneous", "GROOMNAK",
             n=[1, 5, 7, 8, 13, 14, 15, 18, 22, 23, 24, 27],
             t=both(1, 2, 3, 5, 7, 8, 10, 11, 12, 13), d=[2, 4, 5, 6], dcode="D2",
             good=PERSONAL, faults=["BHADRABAD"]),
    muhurtha("DEITYINSTALL", "Installing a Deity", "Miscellaneous", "DEITYNAK",
             n=[4, 5, 7, 8, 12, 13, 15, 21, 26], t=both(1, 3, 5, 7, 11, 13, 2, 6, 10) + [15],
             d=[2, 4, 5, 6], l=[2, 5, 8, 11], good=PERSONAL + ["UTTARAYAN", "SD", "SSD"],
             faults=USUAL + GREAT_RITE + ["LAGNASHUDDHI"]),
    muhurtha("FURNITUREBUY", "Buying a Bed or Furniture", "Miscellaneous", "FURNITURENAK",
             n=[1, 4, 5, 7, 8, 12, 13, 14, 17, 21, 22, 26], t=NOT_RIKTA, d=[2, 4, 5, 6],
             good=PERSONAL + ["SD"], faults=USUAL + ["PH"]),
]

# ------------------------------------------------------------------- Texts
CAPTIONS = [
    ("Muhurtha", "Muhurtha"),
    ("MuhuResult", "Result of the Search"),
    ("MuhuDet", "Details of the Search"),
    ("BestMuhurtha", "The Best Muhurtha Found"),
]

SCORE_BANDS = {
    10: "This moment meets very few of the rules for the activity, or it falls under "
        "a prohibition: a period in which the texts forbid the activity, or several "
        "doshas together, named in the analysis below. The work should not be begun at this time.",
    20: "A weak moment: most of the conditions the texts ask for are missing, and "
        "faults outweigh the good points. Search a longer span if the work can wait.",
    30: "A poor moment. Some favourable points are present, but the main pillars of "
        "the muhurtha are not in place. Use it only if the work cannot be put off.",
    40: "A below-average moment. The favourable and unfavourable points nearly "
        "balance; a longer search may well find a better time.",
    50: "A middling moment. About half of what the texts prescribe is in place. It "
        "will serve for minor matters; for important work look further.",
    60: "A fair moment. More conditions are met than missed, though some important "
        "ones are absent. Read the analysis below to see what is lacking.",
    70: "A good moment. Most of the prescribed factors support the activity and the "
        "faults present are minor.",
    80: "A very good moment. The panchanga and the chart agree well with the rules "
        "for the activity; it can be used with confidence.",
    90: "An excellent moment. Nearly every rule the texts give for the activity is "
        "fulfilled.",
    100: "An outstanding muhurtha. The moment meets the rules for the activity as "
         "fully as the search allows; begin the work at this time.",
}

ELEMENT_TITLES = {
    "T": "Tithi (Lunar Day)", "N": "Nakshatra (Lunar Mansion)", "D": "Weekday",
    "D2": "Weekday", "L": "Lagna (Rising Sign)", "L2": "Lagna (Rising Sign)",
    "M12": "Chandra Bala (Strength of the Moon)", "TG": "Tara Bala (Strength of the Star)",
    "M": "Month", "KP": "Tithi of the Waning Moon", "SP": "Tithi of the Waxing Moon",
    "RIKTABAD": "Rikta Tithi", "UTTARAYAN": "Uttarayana (Northward Course of the Sun)",
    "RAHUKAAL": "Rahu Kaal", "DP": "Dwipushkar Yoga", "TP": "Tripushkar Yoga",
    "PH": "Panchak", "SD": "Siddhi Yoga", "SSD": "Sarvartha Siddhi Yoga",
    "DP2": "Dwipushkar Yoga", "TP2": "Tripushkar Yoga", "MN": "Month",
    "BHADRA": "Bhadra (Vishti Karana)", "BHADRABAD": "Bhadra (Vishti Karana)",
    "MDIR": "Direction of the Moon", "YOGNIV": "Abode of the Yogini",
    "DISHASHULA": "Disha Shula", "VISHDAY": "Poisonous Hours of the Weekday",
    "VISHTITHI": "Poisonous Hours of the Tithi",
    "JUPVENCOMBUST": "Combustion of Jupiter or Venus", "LAGNASHUDDHI": "Purity of the Lagna",
    "VEDHANAK": "Vedha of the Nakshatra", "LATTADOSHA": "Latta Dosha",
    "PAATDOSHA": "Paat Dosha", "KRANTISAMYA": "Kranti Samya Dosha",
    "YUTIDOSHA": "Yuti Dosha", "JAMITRADOSHA": "Jamitra Dosha",
    "EKARGALADOSHA": "Ekargala Dosha", "UPAGRAHADOSHA": "Upagraha Dosha",
    "TITHIDAGDHADOSHA": "Dagdha (Burnt) Tithi", "EARTHSLEEPING": "Sleeping of the Earth",
    "HARISHAYAN": "Hari Shayan (Chaturmas)", "KHARMAAS": "Khar Maas",
    "BOYSURYA": "Strength of the Sun for the Groom",
    "GIRLGURU": "Strength of Jupiter for the Bride",
    "BOYMOON": "Strength of the Moon for the Groom",
    "GIRLMOON": "Strength of the Moon for the Bride",
}

# Texts of the analysis page, category MUHUPRED.
ELEMENT_TEXTS = {
    "TITHIGOOD": "The lunar day of this moment is one of those the texts recommend for "
                 "the activity. The tithi governs the mind and the flow of events, so a "
                 "suitable tithi lends the work a steady, willing start.",
    "TITHIBAD": "The lunar day of this moment is not among those recommended for the "
                "activity. The work may meet delays or half-hearted support; where "
                "possible prefer a day with a suitable tithi.",
    "GOODDAY": "The weekday suits the activity: its ruling planet is in sympathy with "
               "the nature of the work and supports its progress.",
    "BADDAY": "The weekday is not among those the texts favour for this activity. Its "
              "ruling planet does not support the work, which weakens the moment.",
    "LAGNAGOOD": "The rising sign at this moment is one the texts prescribe for the "
                 "activity. The lagna is the body of the muhurtha; a fitting one gives "
                 "the undertaking a sound foundation.",
    "LAGNABAD": "The rising sign at this moment is not one prescribed for the activity. "
                "Since the lagna shapes the whole course of the work, this is a notable "
                "shortcoming of the moment.",
    "MOONGOOD": "The Moon is well placed from the natal Moon: it is not in the 6th, 8th "
                "or 12th sign from it. Chandra bala is present, so the person's mind and "
                "circumstances support the work.",
    "MOONBAD": "The Moon stands in the 6th, 8th or 12th sign from the natal Moon. "
               "Chandra bala is lacking, which brings worry, obstacles or loss to what "
               "is begun now.",
    "MOONGOODBOTH": "The Moon is well placed from the natal Moons of both the bride and the "
                    "groom: it is in the 6th, 8th or 12th sign from neither. Chandra bala is "
                    "present for both partners, so the minds and circumstances of both "
                    "support the union.",
    "MOONBADBOTH": "The Moon stands in the 6th, 8th or 12th sign from the natal Moon of the "
                   "bride, of the groom, or of both. Chandra bala must hold for both "
                   "partners, and here it is lacking for at least one of them, which brings "
                   "worry, obstacles or loss to the union begun now.",
    "TARAGOOD": "The Moon's nakshatra, counted from the birth star, falls on a favourable "
                "tara. Tara bala is present and the star of the day is friendly to the "
                "person.",
    "TARABAD": "Counted from the birth star, the Moon's nakshatra falls on an "
               "unfavourable tara (janma, vipat, pratyak or naidhana). The star of the "
               "day does not favour the person.",
    "MAASGOOD": "The Sun's month is one in which the texts allow this activity. The "
                "season itself supports the undertaking.",
    "MAASBAD": "The Sun's month is not one in which the texts recommend this activity. "
               "The season gives the work no support.",
    "MOONDIRGOOD": "The Moon stands in a direction that is favourable for the journey: "
                   "the traveller moves with the Moon rather than against it.",
    "MOONDIRBAD": "The Moon stands in a direction that does not favour the journey; the "
                  "traveller moves against the Moon, which brings fatigue and delays.",
    "LAGNASHUDDHIGOOD": "The lagna is pure: no planet occupies a house that spoils the "
                        "rising sign of a muhurtha.",
    "LAGNASHUDDHIBAD": "Purity of the lagna: the rising sign of a muhurtha is spoiled "
                       "when a planet occupies a house forbidden to it, such as the Moon "
                       "in the 6th, 8th or 12th, Mars in the 8th, or Rahu and Ketu in the "
                       "1st or 7th; the lagna's own lord in the lagna strengthens it "
                       "instead. Where such a placement is found, its fault is counted "
                       "against the moment.",
    "SIDDHIYOGA": "Siddhi yoga is present: the weekday and the tithi form a combination "
                  "that brings success to what is begun.",
    "SARVARTHSIDDHI": "Sarvartha siddhi yoga is present: the weekday and the Moon's "
                      "nakshatra combine to fulfil every purpose. This is one of the most "
                      "helpful combinations for any undertaking.",
    "DWIPUSHKAR": "Dwipushkar yoga is present: whatever is done now is said to happen "
                  "twice over. It favours gains, purchases and investments, and is to be "
                  "avoided for losses, illness, disputes and debts.",
    "TRIPUSHKAR": "Tripushkar yoga is present: whatever is done now is said to repeat "
                  "three times. It multiplies gains and purchases, and equally multiplies "
                  "losses, illness and disputes.",
    "PANCHAKYOGA": "Panchak is in force: the Moon passes through the last five "
                   "nakshatras. The texts advise against southward journeys, roofing, "
                   "gathering fuel and buying beds during this period, and it counts "
                   "against the moment.",
    "UTTARAYAN": "The Sun is on its northward course (uttarayana), the half of the year "
                 "that the texts prefer for auspicious and lasting works.",
    "BHADRA": "Bhadra (vishti karana) is in force. Though unfit for auspicious work, it "
              "suits stern and hostile undertakings such as action against an opponent.",
    "BHADRABAD": "Bhadra (vishti karana) is in force at this moment. The texts reject "
                 "it for every auspicious beginning; work started now meets obstacles.",
    "RIKTABAD": "The tithi is a rikta (empty) tithi, the 4th, 9th or 14th of its half. "
                "Works begun on an empty tithi tend to remain empty of results.",
    "DISHASHULA": "Disha shula is present: the texts advise against travel towards this "
                  "direction on this weekday, and a journey begun now meets trouble on "
                  "the way.",
    "VISHDAY": "The moment falls in the poisonous hours of the weekday, a period of "
               "four ghatis that the texts reject for every good work.",
    "VISHTITHI": "The moment falls in the poisonous ghatis of the tithi, a short period "
                 "within each lunar day that the texts reject for every good work.",
    "JUPVENCOMBUST": "Jupiter or Venus is combust, hidden in the Sun's rays. While either "
                     "benefic is combust the texts forbid marriage, sacred rites, "
                     "house-building, wells, the beginning of studies, pilgrimages and "
                     "other lasting works, so this moment is not to be used for them.",
    "VEDHANAK": "The Moon's nakshatra is pierced (vedha) by a planet, which spoils the "
                "star's good effects. Of the doshas it is the one the texts hold faulty "
                "in all countries alike; it weighs heavily against the moment, and "
                "with two other doshas it closes the moment.",
    "LATTADOSHA": "Latta dosha is present: a planet kicks the Moon's nakshatra from its "
                  "own, harming what the star would give. It counts against the "
                  "moment; with two other doshas the texts forbid the work.",
    "PAATDOSHA": "Paat dosha is present: the nakshatras of the Sun and the Moon stand in "
                 "a relation that the texts count as a fall. It counts against the "
                 "moment; with two other doshas the texts forbid the work.",
    "KRANTISAMYA": "Kranti samya dosha is present: the Sun and the Moon stand in signs "
                   "of equal declination. It counts against the moment; with two other "
                   "doshas the texts forbid the work.",
    "YUTIDOSHA": "Yuti dosha is present: the Moon shares its nakshatra with a malefic or "
                 "with Venus, which afflicts the star of the moment. It counts against "
                 "the moment; with two other doshas the texts forbid the work.",
    "JAMITRADOSHA": "Jamitra dosha is present: a planet occupies the jamitra, the 7th "
                    "sign from the lagna, which should stand empty. It disturbs the "
                    "union the moment stands for and counts against it; with two other "
                    "doshas the texts forbid the work.",
    "EKARGALADOSHA": "Ekargala dosha is present: the yoga of the day forms a bar that "
                     "obstructs the work. It counts against the moment; with two other "
                     "doshas the texts forbid the work.",
    "UPAGRAHADOSHA": "Upagraha dosha is present: counted from the Sun's nakshatra, the "
                     "Moon's falls on one of the stars held by the shadow planets. It "
                     "counts against the moment; with two other doshas the texts forbid "
                     "the work.",
    "TITHIDAGDHADOSHA": "The tithi is burnt (dagdha) while the Sun is in its present "
                        "sign; like an empty tithi it withholds the fruit of works begun "
                        "on it, and it counts against the moment. Where the doshas of a "
                        "wedding are weighed, it is one of them, and three of them "
                        "together forbid the work.",
    "EARTHSLEEPING": "The earth is sleeping: the Sun stands in a degree of its sign in "
                     "which the texts advise against digging, ploughing, sowing and "
                     "laying foundations, and it counts against the moment.",
    "RAHUKAAL": "The moment falls in Rahu kaal, the period of the day ruled by Rahu, "
                "which is avoided for every new beginning.",
    "HARISHAYAN": "It is Hari shayan (chaturmas), the four months of Vishnu's sleep, in "
                  "which the texts forbid marriage, the sacred thread and other rites of "
                  "passage, house entry, taking office and the installation of deities.",
    "ADHIKMAAS": "It is an intercalary month (adhika maas): a lunar month, from new moon to "
                 "new moon, in which the Sun enters no sign. The texts count it a mala maas, "
                 "an impure month, and bar it, as they bar khar maas, for marriage and the "
                 "other rites and lasting works that begin something new.",
    "KHARMAAS": "It is khar maas: the Sun is in Sagittarius or Pisces, a month in which "
                "the texts forbid marriage and the other rites and lasting works that "
                "combust Jupiter or Venus forbid.",
}

# Nakshatra texts per prediction code: (favourable, unfavourable).
NAK_TEXTS = {
    "TRADENAK": ("The Moon is in a nakshatra that favours trade and commerce; customers "
                 "come readily and dealings bring profit.",
                 "The Moon is not in one of the nakshatras recommended for trade; "
                 "business begun now grows slowly."),
    "INDUSTRYNAK": ("The Moon is in a light (kshipra) nakshatra, which the texts name "
                    "for industries, crafts and quick-moving work.",
                    "The Moon is not in a light nakshatra; the enterprise lacks the "
                    "quickness the texts look for in industrial work."),
    "VEHICLENAK": ("The Moon is in a nakshatra favoured for vehicles and conveyances; "
                   "the vehicle serves long and safely.",
                   "The Moon is not in a nakshatra favoured for vehicles; choose another "
                   "star for the purchase if you can."),
    "JEWELNAK": ("The Moon is in a nakshatra favoured for ornaments, clothes and fine "
                 "things; they bring pleasure and last well.",
                 "The Moon is not in a nakshatra favoured for ornaments and clothes."),
    "LANDNAK": ("The Moon is in a nakshatra that favours land and property; the "
                "possession is stable and yields well.",
                "The Moon is not in a nakshatra recommended for acquiring land or "
                "property."),
    "CATTLENAK": ("The Moon is in a nakshatra the texts name for acquiring cattle; the "
                  "animals thrive.",
                  "The Moon is not in a nakshatra recommended for acquiring cattle."),
    "FOUNDNAK": ("The Moon is in a nakshatra that gives firmness to buildings; the "
                 "structure stands long and brings comfort to its dwellers.",
                 "The Moon is not in a nakshatra recommended for building work; the "
                 "construction may face hindrances."),
    "WELLNAK": ("The Moon is in a nakshatra favoured for digging wells and tanks; water "
                "is found and stays sweet.",
                "The Moon is not in a nakshatra favoured for digging wells."),
    "DEMOLISHNAK": ("The Moon is in a fierce or sharp nakshatra, the kind the texts "
                    "choose for pulling down and clearing away.",
                    "The Moon is not in a fierce or sharp nakshatra; the demolition "
                    "lacks the support the texts look for."),
    "LAWNAK": ("The Moon is in a nakshatra favoured for legal matters; the case is heard "
               "fairly and tends to go your way.",
               "The Moon is not in a nakshatra favoured for legal matters; the dispute "
               "may drag on."),
    "ENEMYNAK": ("The Moon is in a fierce nakshatra, suited to stern action against an "
                 "opponent.",
                 "The Moon is not in a fierce nakshatra; the action lacks force."),
    "LEARNNAK": ("The Moon is in a nakshatra that favours learning; the student grasps "
                 "quickly and remembers well.",
                 "The Moon is not in a nakshatra recommended for beginning studies."),
    "ARTSNAK": ("The Moon is in a nakshatra favoured for music, dance and the fine arts.",
                "The Moon is not in a nakshatra favoured for the arts."),
    "ELECTNAK": ("The Moon is in a nakshatra that favours contests and public appeal; "
                 "support gathers readily.",
                 "The Moon is not in a nakshatra favoured for contests; support may be "
                 "slow to come."),
    "OFFICENAK": ("The Moon is in a nakshatra favoured for assuming authority; the "
                  "office is held with dignity and for long.",
                  "The Moon is not in a nakshatra favoured for assuming authority."),
    "PLOUGHNAK": ("The Moon is in a nakshatra favoured for ploughing; the soil is "
                  "readied for a good crop.",
                  "The Moon is not in a nakshatra recommended for ploughing."),
    "SOWNAK": ("The Moon is in a nakshatra favoured for sowing and planting; seeds "
               "sprout well and plants flourish.",
               "The Moon is not in a nakshatra recommended for sowing or planting."),
    "HARVESTNAK": ("The Moon is in a nakshatra favoured for reaping and storing; the "
                   "yield is good and keeps well.",
                   "The Moon is not in a nakshatra recommended for reaping or storing "
                   "grain."),
    "MONEYNAK": ("The Moon is in a nakshatra favoured for money matters; the "
                 "transaction is safe and profitable.",
                 "The Moon is not in a nakshatra recommended for this money matter; "
                 "funds may be tied up or lost."),
    "DEBTNAK": ("The Moon is in a nakshatra in which money given out is said to return; "
                "a good star for recovering what is owed.",
                "The Moon is not in a nakshatra favoured for recovering money."),
    "HOMENAK": ("The Moon is in a nakshatra favoured for entering a home; the household "
                "lives there in peace and plenty.",
                "The Moon is not in a nakshatra recommended for entering a home."),
    "SANSKARNAK": ("The Moon is in a nakshatra favoured for this rite; it blesses the "
                   "child with health and long life.",
                   "The Moon is not in a nakshatra recommended for this rite."),
    "UPANAYANANAK": ("The Moon is in a nakshatra favoured for the sacred thread; the "
                     "student is blessed with learning and discipline.",
                     "The Moon is not in a nakshatra recommended for the sacred thread "
                     "ceremony."),
    "JOBNAK": ("The Moon is in a nakshatra favoured for service and employment; the "
               "work is steady and earns recognition.",
               "The Moon is not in a nakshatra recommended for starting service."),
    "JOURNEYNAK": ("The Moon is in a nakshatra favoured for travel; the journey is safe "
                   "and its purpose is fulfilled.",
                   "The Moon is not in a nakshatra recommended for this journey; travel "
                   "may be tiring or fruitless."),
    "MARRIAGENAK": ("The Moon is in one of the nakshatras the texts prescribe for "
                    "marriage; it promises affection and a lasting union.",
                    "The Moon is not in one of the nakshatras prescribed for marriage, "
                    "the most important condition of a wedding muhurtha."),
    "NUPTIALNAK": ("The Moon is in a nakshatra favoured for the nuptials; it promises "
                   "harmony and healthy offspring.",
                   "The Moon is not in a nakshatra recommended for the nuptials."),
    "HEALNAK": ("The Moon is in a nakshatra favoured for beginning treatment; the "
                "medicine takes effect and recovery is quick.",
                "The Moon is not in a nakshatra recommended for beginning treatment."),
    "SURGERYNAK": ("The Moon is in a sharp nakshatra, the kind the texts choose for "
                   "cutting and surgery.",
                   "The Moon is not in a sharp nakshatra; the texts would choose another "
                   "time for surgery."),
    "GROOMNAK": ("The Moon is in a nakshatra favoured for haircut and shaving.",
                 "The Moon is not in a nakshatra favoured for haircut and shaving."),
    "DEITYNAK": ("The Moon is in a nakshatra favoured for installing a deity; the "
                 "presence abides and blesses the worshippers.",
                 "The Moon is not in a nakshatra recommended for installing a deity."),
    "FURNITURENAK": ("The Moon is in a nakshatra favoured for buying household goods; "
                     "they bring comfort and last well.",
                     "The Moon is not in a nakshatra recommended for buying household "
                     "goods."),
}


# ----------------------------------------------------------------- Writers
def tsv(path, header, rows):
    def field(v):
        s = str(v)
        assert "\t" not in s and "\n" not in s
        return s.replace("\\", "\\\\")
    with open(os.path.join(ROOT, path), "w", encoding="utf-8", newline="\n") as f:
        f.write("\t".join(header) + "\n")
        for r in rows:
            f.write("\t".join(field(v) for v in r) + "\n")


def sql_text(s):
    return "'" + s.replace("'", "''") + "'"


def distinct_codes(items):
    seen = []
    for item in items:
        code = item.split(":")[0]
        if code not in seen:
            seen.append(code)
    return seen


def main():
    codes = [m["code"] for m in CATALOGUE]
    assert len(codes) == len(set(codes)), "duplicate muhurtha code"
    score_codes = {c for c, _, _ in SCORE}
    for m in CATALOGUE:
        for code in distinct_codes(m["val"]):
            assert code in score_codes, (m["code"], code)
        assert m["pred"] in NAK_TEXTS, m["pred"]
        assert len(m["val"]) == len(set(m["val"])), ("item listed twice", m["code"])

    points = {c: p for c, p, _ in SCORE}
    for code in PROHIBITIONS:
        assert points[code] == FORBIDDEN, code
    for code, p in DOSHAS.items():
        assert FORBIDDEN < p < 0, code
    for m in CATALOGUE:
        codes = distinct_codes(m["val"])
        doshas = sorted((-points[c] for c in codes if c in DOSHAS), reverse=True)
        closes = len(doshas) >= DOSHAS_THAT_CLOSE
        if not closes and not any(c in PROHIBITIONS for c in codes):
            continue
        # A closed moment (a prohibition, or enough doshas) against a
        # permitted one: the most the closed one can gain, and the most the
        # permitted one can lose, with no more doshas than stay open.
        gain = sum(points[c] for c in codes if points[c] > 0)
        loss = sum(-points[c] for c in codes
                   if points[c] < 0 and c not in PROHIBITIONS and c not in DOSHAS)
        loss += sum(doshas[:DOSHAS_THAT_CLOSE - 1])
        assert -FORBIDDEN > gain + loss, (m["code"], gain + loss)

    tsv("data/MUHU/10-MUHU.tsv", ["MCode", "MName", "Category", "val", "Elements"],
        [(m["code"], m["name"], m["category"], ",".join(m["val"]),
          ",".join(distinct_codes(m["val"]))) for m in CATALOGUE])
    tsv("data/MUHU/11-SCORE.tsv", ["element", "Presence", "maxeffect"], SCORE)
    # The prediction code is looked up by the muhurtha's name and, by the
    # analysis page, by its code: one row for each.
    convert = []
    for m in CATALOGUE:
        convert.append((m["name"], m["pred"]))
        convert.append((m["code"], m["pred"]))
    tsv("data/MUHU/12-MuhuConvert.tsv", ["Muhuname", "MuhuPredcode"], convert)

    muhu = [(m["code"], "Muhuname", m["heading"]) for m in CATALOGUE]
    muhu += [(band, "Muhuscore", text) for band, text in sorted(SCORE_BANDS.items())]
    for code, _, _ in SCORE:
        muhu.append((code, "MuhuElems", ELEMENT_TITLES[code]))
        # The intercalary month closes what khar maas closes, under its code.
        if code == "KHARMAAS":
            muhu.append(("ADHIKMAAS", "MuhuElems", "Adhika Maas (Intercalary Month)"))
    muhu += [(head, "MUHUPRED", text) for head, text in ELEMENT_TEXTS.items()]
    for pred, (good, bad) in NAK_TEXTS.items():
        muhu.append((pred, "NAKGOOD", good))
        muhu.append((pred, "NAKBAD", bad))
    tsv("data/ENGLISH/60-Muhu.tsv", ["Head", "Category", "Val"], muhu)

    with open(os.path.join(ROOT, "data/ENGLISH/61-muhurtha-cnvt.sql"), "w",
              encoding="utf-8", newline="\n") as f:
        f.write("-- Category Muhurtha of CNVT: the page captions and the display name of\n"
                "-- every muhurtha code. Written by tools/muhurtha_catalogue.py.\n")
        rows = CAPTIONS + [(m["code"], m["name"]) for m in CATALOGUE]
        for head, val in rows:
            f.write("INSERT INTO CNVT (Head, Category, Val) VALUES (%s, 'Muhurtha', %s);\n"
                    % (sql_text(head), sql_text(val)))


if __name__ == "__main__":
    main()
