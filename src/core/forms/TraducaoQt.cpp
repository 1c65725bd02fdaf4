/*
 * Sets pt_BR as the default locale and then loads Qt's own translation; the locale stays changed
 * even when loading fails.
 */
#include "core/forms/TraducaoQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tavrin {

bool instalarTraducaoQt(QCoreApplication& app)
{
    const QLocale portugues(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(portugues);
    // The application owns the translator, which must outlive this call for the texts to stay
    // translated.
    auto* traducao = new QTranslator(&app);
    if (!traducao->load(portugues, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traducao;
        return false;
    }
    return app.installTranslator(traducao);
}

} // namespace tavrin
