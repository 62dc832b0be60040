#pragma once
// Qt's own texts (the buttons of its message boxes: "OK", "Yes", "No") in the program's
// language: Qt's translation of them from its translations folder, where the system has it
// (Debian: qttranslations5-l10n). English needs none.

#include <QTranslator>

#include <memory>

class QtOwnTexts
{
public:
    void Use(bool chinese);

private:
    std::unique_ptr<QTranslator> translator;
};
