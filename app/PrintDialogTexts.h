#pragma once

#include <QTranslator>

// The Polish texts of the print dialog's two-sided options, which Qt's own Polish translation
// lacks (they came with a later redesign of the dialog): installed after Qt's translation, it
// answers those texts only and leaves every other one to Qt's.
class PrintDialogTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
};
