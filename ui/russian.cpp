#include "ui/russian.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace lumo {

void SpeakRussian() {
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QLocale::setDefault(russian);
    static QTranslator* qtTranslation = nullptr;
    if (qtTranslation != nullptr) return;
    qtTranslation = new QTranslator(QCoreApplication::instance());
    if (qtTranslation->load(russian, QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTranslation);
}

}  // namespace lumo
