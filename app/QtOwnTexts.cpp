/*
 * Installs or removes one Qt translator as the language changes; the member is set only while one
 * is installed.
 */
#include "app/QtOwnTexts.h"

#include "core/ZarnLog.h"

#include <QCoreApplication>
#include <QLibraryInfo>

void QtOwnTexts::Use(bool chinese)
{
    if (!chinese) {
        if (translator)
            QCoreApplication::removeTranslator(translator.get());
        translator.reset();
        return;
    }
    if (translator)
        return;
    auto loaded = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    if (!loaded->load(QStringLiteral("qtbase_zh_CN"), folder)) {
        ZINFO() << "Qt's own Chinese texts are missing in" << folder << ": its buttons stay English";
        return;
    }
    QCoreApplication::installTranslator(loaded.get());
    // Kept only after a successful load, so a failed one is tried again at the next call.
    translator = std::move(loaded);
}
