/*
 * Answers five English texts of the print dialog's output settings with their Polish wording,
 * matching the context and the exact source text, and gives an empty string for everything else.
 */
#include "app/PrintDialogTexts.h"

#include <cstring>

QString PrintDialogTexts::translate(const char* context, const char* sourceText, const char*, int) const
{
    // A null argument or any other context gets an empty answer, which lets Qt ask its own
    // translation instead.
    if (!context || !sourceText || std::strcmp(context, "QPrintSettingsOutput") != 0)
        return {};
    static const struct
    {
        const char* english;
        const char* polish;
    } texts[] = {
        {"Double Sided Printing", "Drukowanie dwustronne"},
        {"Off", "Wyłączone"},
        {"Long side binding", "Łączenie wzdłuż dłuższej krawędzi"},
        {"Short side binding", "Łączenie wzdłuż krótszej krawędzi"},
        {"Pages", "Strony"},
    };
    for (const auto& text : texts)
        if (std::strcmp(sourceText, text.english) == 0)
            return QString::fromUtf8(text.polish);
    return {};
}
