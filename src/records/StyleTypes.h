#pragma once
#include <QString>
#include <cstdint>

// The report page colours, each a colour value with red in the low byte.
struct PageColors {
    std::uint32_t PerNameCol = 0;
    std::uint32_t TopLogoCol = 0;
    std::uint32_t TopLineCol = 0;
    std::uint32_t FrontLogoCol = 0;
    std::uint32_t SubHeadCol = 0;
    std::uint32_t HeadingCol = 0;
    std::uint32_t TableBackCol = 16777215;
    std::uint32_t TableHeadCol = 16777215;
    std::uint32_t CompanyNameCol = 0;
    std::uint32_t CompanyAddressCol = 0;
    std::uint32_t TopLogoBackCol = 16777215;
    std::uint32_t FrontLogoBackCol = 16777215;
    std::uint32_t CircleBorderCol = 0;
    std::uint32_t NormTextCol = 0;
    std::uint32_t TableHeadText = 0;
};

// The report chart colours and pen widths.
struct KunColors {
    std::uint32_t KunBackColor = 16777215;
    std::uint32_t KunLineColor = 0;
    std::uint32_t KunBorderColor = 0;
    std::uint32_t KunTxtColor = 0;
    std::uint32_t KunNumColor = 0;
    std::int16_t KunLineWidth = 1;
    std::int16_t KunBorderWidth = 1;
};

// The report fonts of the chosen language (from its Language row).
struct ReportFontSettings {
    QString HeadFont = QStringLiteral("Arial");
    QString NormFont = QStringLiteral("Arial");
    QString SubHeadFont = QStringLiteral("Arial");
    QString EngFont = QStringLiteral("Arial");
    QString SmallFont = QStringLiteral("Arial");
    QString KundliFont = QStringLiteral("Arial");
    std::int16_t HeaderSize = 0;
    std::int16_t NormalSize = 0;
    std::int16_t SubHeadSize = 0;
    std::int16_t KundliSize = 0;
    std::int16_t EngSize = 0;
    std::int16_t SmallSize = 0;
    std::int16_t TextSize = 0;
    std::int16_t TextHeadSize = 0;
    bool HeadBold = false;
    bool SubHeadBold = false;
    bool Extended = false;
};

// The report language's separators and signs; empty until first asked for.
struct LangSymbolCache {
    QString TimeSeparator;
    QString DateSeparator;
    QString MinusSign;
    QString PlusSign;
    bool loaded = false;
};
