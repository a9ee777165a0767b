#pragma once
// Report styles, colours and language symbols: the page and chart colours
// of GENDAT.INI, the label, chart and analysis-text styles of the report,
// the chart style setting and the cached separators of the report language.
#include "platform/Database.h"
#include "records/StyleTypes.h"

#include <QString>

class Kundali;
class QLabel;
class QTextEdit;
class QWidget;

// Reads section KUNCOLOR (after LoadKundliColors) and PAGECOLORS of
// GENDAT.INI into CurKunColors and CurPageColors. A missing file, section or
// key gives the default; a value that is not a number raises ConversionError.
void LoadPageColors();
void LoadKundliColors();

// Label styles from the report fonts and page colours.
void SetHeadLabelStyle(QLabel *label);
void SetNormalLabelStyle(QLabel *label);
void SetSubHeadLabelStyle(QLabel *label);
void SetEngLabelStyle(QLabel *label);

// The chart's planet font from KundliFont and KundliSize, then its colours
// and pen widths from CurKunColors.
void SetKundaliFont(Kundali *chart);
void ApplyKundaliColors(Kundali *chart, const KunColors &colors);

// The chart style of report charts (0 North, 1 East, 2 South Indian):
// KundStyle of section Init of the settings store, 2 when unset.
int GetKundStyle();

// The astrological glyph font.
void SetAstroFont(QWidget *control);

// Styles of the selection (or the text typed next) of the analysis text.
void SetHeadingStyle(QTextEdit *text);
void SetSubHeadStyle(QTextEdit *text);
void SetNormalStyle(QTextEdit *text);

// The report language's symbol of a kind: 1 and 2 the time separator, 3 the
// date separator, 4 the minus sign, 5 the plus sign; looked up once in the
// text database (table CNVT, category "Symbols") and then kept until
// ResetSession. Any other kind gives "" without a lookup.
QString GetLangSymbol(int kind, const DatabasePtr &textDB);
