/*
 * Makes Qt's texts, sizes and dates read in Russian. SpeakRussian sets the default locale and
 * installs Qt's own translation; ListFilesInRussian puts a proxy over a dialog's file list, whose
 * size column is worded by RussianFileSize.
 */
#include "ui/russian.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "model/names.h"

namespace lumo {

namespace {

// The size and date columns of the dialog's file list, formatted anew.
class RussianFileList : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        constexpr int kSizeColumn = 1, kDateColumn = 3;
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || files == nullptr ||
            (index.column() != kSizeColumn && index.column() != kDateColumn))
            return QIdentityProxyModel::data(index, role);
        // The index belongs to the proxy, so it is mapped before the file model is asked.
        const QFileInfo info = files->fileInfo(mapToSource(index));
        if (index.column() == kSizeColumn)
            return info.isDir() ? QString() : RussianFileSize(info.size());
        return QLocale(QLocale::Russian, QLocale::Russia)
            .toString(info.lastModified(), QLocale::ShortFormat);
    }
};

}  // namespace

void SpeakRussian() {
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QLocale::setDefault(russian);
    static QTranslator* qtTranslation = nullptr;
    // The locale is set anew at each call, but the translation is tried once: the pointer stays
    // set even when the load fails.
    if (qtTranslation != nullptr) return;
    qtTranslation = new QTranslator(QCoreApplication::instance());
    if (qtTranslation->load(russian, QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTranslation);
}

QString RussianFileSize(qint64 bytes) {
    if (bytes < 1024)
        return QStringLiteral("%1 %2").arg(bytes).arg(
            QString::fromUtf8(RussianPlural(bytes, "байт", "байта", "байт")));
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    double amount = static_cast<double>(bytes) / 1024;
    const char* unit = "КБ";
    // 5242880 bytes are 5120 КБ, still 1024 or more, so one further division gives «5,0 МБ». The
    // list ends at ТБ, so larger amounts stay in that unit.
    for (const char* larger : {"МБ", "ГБ", "ТБ"}) {
        if (amount < 1024) break;
        amount /= 1024;
        unit = larger;
    }
    return russian.toString(amount, 'f', 1) + QChar(' ') + QString::fromUtf8(unit);
}

void ListFilesInRussian(QFileDialog& dialog) {
    // The dialog is the proxy's parent and deletes it.
    dialog.setProxyModel(new RussianFileList(&dialog));
}

}  // namespace lumo
